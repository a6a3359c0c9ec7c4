#include "Targets.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/Utf8.h"
#include "display/Sprite.h"
#include "display/ViewObject.h"
#include "events/EventJoystick.h"
#include "events/EventText.h"
#include "events/EventView.h"
#include "input/Key.h"
#include "input/Recording.h"
#include "input/TerminalInput.h"
#include "network/NetworkManager.h"
#include "resources/ResourceManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace obfuzz {

namespace {

std::string text(const std::uint8_t* p_data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(p_data), size);
}

// A sprite records may name, so their animations find one.
void loadKnownSprite() {
  static const bool loaded = [] {
    const std::string path = "/tmp/orbane-fuzz-sprite-" + std::to_string(getpid()) + ".txt";
    std::ofstream(path) << "2\n3\n1\n1\ngreen\nabc\ndef\n";
    const bool ok = ob::ResourceManager::getInstance().loadSprite(path, "thing") == 0;
    std::remove(path.c_str());
    return ok;
  }();
  (void)loaded;
}

// What a game does with an object after reading it: steps, draws, writes it
// out again; then the world deletes it.
void useAndDelete(ob::Object* p_o) {
  ob::WorldManager& world = ob::WorldManager::getInstance();
  for (int step = 0; step < 3; step++) {
    world.update();
    p_o->draw();
  }
  std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
  p_o->serialize(out, 0);
  ob::Object copy;
  copy.deserialize(out);
  world.removeObject(&copy);
  world.markForDelete(p_o);
  world.update();
}

}  // namespace

int fuzzConfig(const std::uint8_t* p_data, std::size_t size) {
  startEngineOnce();
  // An empty text would read the configuration file instead.
  if (size == 0) {
    return 0;
  }
  ob::Config& config = ob::Config::getInstance();
  config.loadConfig(text(p_data, size));
  config.writeSettings();
  return 0;
}

int fuzzSpriteReader(const std::uint8_t* p_data, std::size_t size) {
  startEngineOnce();
  if (size == 0) {
    return 0;
  }
  ob::ResourceManager& resources = ob::ResourceManager::getInstance();
  std::istringstream file(text(p_data + 1, size - 1));
  resources.getSpriteReader().resetLine();
  const std::unique_ptr<ob::Sprite> p_sprite(p_data[0] == 'r' ? resources.loadRobustSprite(file)
                                                               : resources.loadSimpleSprite(file));
  if (p_sprite) {
    for (int frame = 0; frame < p_sprite->getFrameCount(); frame++) {
      // Every frame the reader takes has a cell for every place.
      const ob::Frame taken = p_sprite->getFrame(frame);
      if (taken.getCodes().size() !=
          static_cast<std::size_t>(p_sprite->getWidth()) * static_cast<std::size_t>(p_sprite->getHeight())) {
        std::abort();
      }
      p_sprite->draw(frame, ob::Vector(10, 10), p_sprite->getTransparency(), ob::BOTH);
    }
  }
  return 0;
}

int fuzzLoadSprite(const std::uint8_t* p_data, std::size_t size) {
  startEngineOnce();
  static const std::string path = "/tmp/orbane-fuzz-load-" + std::to_string(getpid()) + ".txt";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(p_data),
                                              static_cast<std::streamsize>(size));
  ob::ResourceManager& resources = ob::ResourceManager::getInstance();
  if (resources.loadSprite(path, "fuzzed") == 0) {
    ob::Object user;
    user.setSprite("fuzzed");
    user.draw();
    ob::WorldManager::getInstance().removeObject(&user);
  }
  // The tables are fixed in size: start them afresh for the next input.
  resources.shutDown();
  resources.startUp();
  return 0;
}

int fuzzObjectRecord(const std::uint8_t* p_data, std::size_t size) {
  startEngineOnce();
  loadKnownSprite();
  std::stringstream record(text(p_data, size), std::ios::in | std::ios::out | std::ios::binary);
  auto* p_o = new ob::Object;
  p_o->deserialize(record);
  useAndDelete(p_o);
  return 0;
}

int fuzzViewObjectRecord(const std::uint8_t* p_data, std::size_t size) {
  startEngineOnce();
  loadKnownSprite();
  std::stringstream record(text(p_data, size), std::ios::in | std::ios::out | std::ios::binary);
  auto* p_view = new ob::ViewObject;
  p_view->deserialize(record);
  const ob::EventView add(p_view->getViewString(), 5, true);
  ob::WorldManager::getInstance().onEvent(&add);
  p_view->getText();
  useAndDelete(p_view);
  return 0;
}

// The input: a first byte of options, then what the peer sends. The options
// say whether the peer hangs up after sending, and the size of each read.
int fuzzNetworkReceive(const std::uint8_t* p_data, std::size_t size) {
  startEngineOnce();
  if (size == 0) {
    return 0;
  }
  const std::uint8_t options = p_data[0];
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
    return 0;
  }
  ob::NetworkManager& network = ob::NetworkManager::getInstance();
  const int index = network.adopt(pair[0]);
  if (index < 0) {
    ::close(pair[0]);
    ::close(pair[1]);
    return 0;
  }
  const std::string sent = text(p_data + 1, size - 1);
  // A socket pair holds far more than any input: one write sends it all.
  [[maybe_unused]] const ssize_t written = ::send(pair[1], sent.data(), sent.size(), MSG_NOSIGNAL);
  if ((options & 1) != 0) {
    ::close(pair[1]);
    pair[1] = -1;
  }
  std::string received;
  char buffer[512];
  const std::size_t read_size = static_cast<std::size_t>(options >> 1) % sizeof(buffer);
  for (int reads = 0; reads < 4096 && network.isConnected(index); reads++) {
    const long got = network.receive(buffer, read_size, index);
    if (got < 0 || (got == 0 && (read_size == 0 || received.size() == sent.size()))) {
      break;
    }
    received.append(buffer, static_cast<std::size_t>(got));
  }
  // What arrived is what was sent, in order, however it was read.
  if (sent.compare(0, received.size(), received) != 0) {
    std::abort();
  }
  if (network.isConnected(index)) {
    network.close(index);
  }
  if (pair[1] != -1) {
    ::close(pair[1]);
  }
  return 0;
}

int fuzzRecording(const std::uint8_t* p_data, std::size_t size) {
  ob::Recording recording;
  if (recording.parse(text(p_data, size), "fuzz", {{"window_horizontal_chars", "80"}}) != 0) {
    // A refusal quotes a bounded, escaped part of the line.
    const std::string error = recording.getError();
    for (const char ch : error) {
      if (ch < 0x20 || ch == 0x7f) {
        std::abort();
      }
    }
    if (error.size() > 400) {
      std::abort();
    }
    return 0;
  }
  long step = 0;
  for (const ob::Recording::Event& event : recording.getEvents()) {
    const bool keyboard = event.kind == ob::Recording::KEYBOARD &&
                          (event.code == ob::NO_KEY || ob::isKey(event.code)) && event.modifiers >= 0 &&
                          event.modifiers <= 15;
    const bool mouse = event.kind == ob::Recording::MOUSE && event.code >= ob::NO_BUTTON &&
                       event.code <= ob::BUTTON_MIDDLE && event.action >= ob::MOUSE_CLICK &&
                       event.action <= ob::MOUSE_WHEEL;
    const bool text = event.kind == ob::Recording::TEXT && !ob::toUtf8(static_cast<std::uint32_t>(event.code)).empty();
    const bool joystick = event.kind == ob::Recording::JOYSTICK && event.device >= 0 &&
                          event.device < ob::JOYSTICK_COUNT && std::fabs(event.value) <= 100.0f;
    if ((!keyboard && !mouse && !text && !joystick && event.kind != ob::Recording::CLOSE) || event.step < step) {
      std::abort();
    }
    step = event.step;
  }
  // What was read is written back as the same lines, and read again the same.
  const std::string path = "/tmp/orbane-fuzz-recording-" + std::to_string(getpid()) + ".txt";
  {
    ob::Recording written;
    if (written.create(path) != 0 || written.writeHeader("fuzz", recording.getSeed(), {}) != 0) {
      return 0;
    }
    for (const ob::Recording::Event& event : recording.getEvents()) {
      written.write(event);
    }
    if (recording.getEnd() != ob::Recording::NO_END) {
      written.finish(recording.getEnd());
    }
  }
  ob::Recording again;
  if (again.load(path, "fuzz", {}) != 0 || again.getEvents().size() != recording.getEvents().size() ||
      again.getEnd() != recording.getEnd()) {
    std::abort();
  }
  std::remove(path.c_str());
  return 0;
}

namespace {

// What an invariant of the terminal decoder found, then the crash that
// makes the fuzzer keep the input.
[[noreturn]] void violated(const char* what, const ob::TerminalEvent& event) {
  std::fprintf(stderr, "terminal_input: %s (kind %d, key %d, text U+%X)\n", what, static_cast<int>(event.kind),
               static_cast<int>(event.key), static_cast<unsigned>(event.text));
  std::abort();
}

}  // namespace

// The first byte: bit 0 the keyboard protocol, the rest how many bytes go
// in each piece (1 to 64). Each piece comes 1 to 256 ms after the last, as
// the byte after it says.
int fuzzTerminalInput(const std::uint8_t* p_data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  ob::TerminalInput input;
  input.setKeyboardProtocol((p_data[0] & 1) != 0);
  const std::size_t piece = 1 + (p_data[0] >> 1) % 64;
  const bool protocol = (p_data[0] & 1) != 0;
  std::vector<ob::Key> down;
  const auto check = [&down, protocol](const std::vector<ob::TerminalEvent>& events) {
    for (const ob::TerminalEvent& event : events) {
      const bool held = std::find(down.begin(), down.end(), event.key) != down.end();
      switch (event.kind) {
        case ob::TerminalEvent::TEXT:
          if (!ob::isScalarValue(event.text) || event.text < 0x20 || event.text == 0x7f) {
            violated("text that is no character", event);
          }
          break;
        case ob::TerminalEvent::KEY_DOWN:
        case ob::TerminalEvent::KEY_HOLD:
          // Down twice without an up between: never where the decoder keeps
          // the keys' state itself (under the protocol, the terminal does).
          if (held && !protocol) {
            violated("a key down again while down", event);
          }
          if (!held) {
            down.push_back(event.key);
          }
          break;
        case ob::TerminalEvent::KEY_UP:
          if (!held && !protocol) {
            violated("a key up that was not down", event);
          }
          std::erase(down, event.key);
          break;
        default:
          break;
      }
    }
  };
  std::int64_t now = 0;
  for (std::size_t at = 1; at < size; at += piece + 1) {
    const std::size_t count = std::min(piece, size - at);
    check(input.feed(std::string_view(reinterpret_cast<const char*>(p_data + at), count), now));
    now += 1 + (at + count < size ? p_data[at + count] : 0);
  }
  check(input.releasesDue(now + 1000));
  check(input.releaseAll());
  if (!down.empty() && !protocol) {
    violated("a key still down after all were released", ob::TerminalEvent{});
  }
  return 0;
}

}  // namespace obfuzz
