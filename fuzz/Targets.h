#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The fuzz targets: each takes one input from outside, feeds it to one of
// the engine's readers of outside input and uses what comes out. Built into
// libFuzzer executables by `make fuzz`, and into the test that replays every
// crash found and every seed in `make test`.
namespace obfuzz {

// Runs one input through a target; 0 always (libFuzzer's convention).
using Target = int (*)(const std::uint8_t* p_data, std::size_t size);

// The configuration text: loaded, then printed.
int fuzzConfig(const std::uint8_t* p_data, std::size_t size);
// A sprite file through the reader: first byte 'r' robust, else simple.
int fuzzSpriteReader(const std::uint8_t* p_data, std::size_t size);
// A sprite file through ResourceManager::loadSprite, from a file on disk.
int fuzzLoadSprite(const std::uint8_t* p_data, std::size_t size);
// An object record, read into an object that is then moved, drawn, written
// out again and deleted.
int fuzzObjectRecord(const std::uint8_t* p_data, std::size_t size);
// The same for a view object's record.
int fuzzViewObjectRecord(const std::uint8_t* p_data, std::size_t size);
// Bytes from a peer on one end of a socket pair, the other end adopted by
// the network manager and read with buffer sizes the input chooses.
int fuzzNetworkReceive(const std::uint8_t* p_data, std::size_t size);

// A recording's text through the replay's reader; the events read are
// checked against what a replay may deliver.
int fuzzRecording(const std::uint8_t* p_data, std::size_t size);

// Bytes from a terminal through its decoder, in pieces at times the input
// chooses; what comes out is checked: text only Unicode characters and,
// where the decoder keeps the keys' state itself (not under the kitty
// protocol), no key released that was not down or pressed again while down,
// and nothing held after releasing all.
int fuzzTerminalInput(const std::uint8_t* p_data, std::size_t size);

// The targets by name, as `make fuzz` and the corpora name them.
Target targetNamed(const std::string& name);

// Starts the engine headless, once, writing its log nowhere.
void startEngineOnce();

}  // namespace obfuzz
