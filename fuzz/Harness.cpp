/*
 * Starts the engine once per process for the fuzz targets, and finds a target function by its
 * name.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "Targets.h"
#include "core/GameManager.h"
#include "core/LogManager.h"

namespace obfuzz {

void startEngineOnce() {
  // A static local is initialised once, so later calls just test the stored result.
  static const bool started = [] {
    const std::string config = "/tmp/orbane-fuzz-config-" + std::to_string(getpid()) + ".txt";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // startUp() runs.
    std::ofstream(config) << "headless:true,networking:true";
    setenv("ORBANE_CONFIG", config.c_str(), 1);
    setenv("ORBANE_LOG", "/dev/null", 1);
    const bool ok = ob::GameManager::getInstance().startUp() == 0;
    std::remove(config.c_str());
    // Every message reaches the log's formatting, even filtered ones' checks.
    ob::LogManager::getInstance().setLogLevel(30);
    return ok;
  }();
  if (!started) {
    std::abort();
  }
}

Target targetNamed(const std::string& name) {
  static const std::pair<const char*, Target> TARGETS[] = {
      {"config", fuzzConfig},
      {"sprite_reader", fuzzSpriteReader},
      {"load_sprite", fuzzLoadSprite},
      {"object_record", fuzzObjectRecord},
      {"view_object_record", fuzzViewObjectRecord},
      {"network_receive", fuzzNetworkReceive},
      {"recording", fuzzRecording},
      {"terminal_input", fuzzTerminalInput},
  };
  for (const auto& [target_name, target] : TARGETS) {
    if (name == target_name) {
      return target;
    }
  }
  // An unknown name gives a null pointer, so a caller's name has to match an entry of the table
  // exactly.
  return nullptr;
}

}  // namespace obfuzz
