#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Targets.h"
#include "core/GameManager.h"
#include "core/LogManager.h"

namespace obfuzz {

void startEngineOnce() {
  static const bool started = [] {
    const std::string config = "/tmp/orbane-fuzz-config-" + std::to_string(getpid()) + ".txt";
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
  if (name == "config") {
    return fuzzConfig;
  }
  if (name == "sprite_reader") {
    return fuzzSpriteReader;
  }
  if (name == "load_sprite") {
    return fuzzLoadSprite;
  }
  if (name == "object_record") {
    return fuzzObjectRecord;
  }
  if (name == "view_object_record") {
    return fuzzViewObjectRecord;
  }
  if (name == "network_receive") {
    return fuzzNetworkReceive;
  }
  return nullptr;
}

}  // namespace obfuzz
