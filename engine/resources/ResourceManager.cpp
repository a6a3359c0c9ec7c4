// The resource manager owns every sprite, sound and music under its label,
// each kind in a store of its own size, and the sprite reader. It finds data
// files beside the game or in the installed data folder, and, with
// reload_sprites on, reads changed sprite files again while the game runs.
#include "resources/ResourceManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Config.h"
#include "core/DataFile.h"
#include "core/LogManager.h"
#include "core/RegularFile.h"
#include "display/Sprite.h"

namespace ob {

namespace {

constexpr auto SPRITE_LOOK_INTERVAL = std::chrono::milliseconds(200);
// Far beyond any sprite drawn by hand.
constexpr std::size_t MAX_SPRITE_FILE = std::size_t{16} << 20;

// What the log calls a kind of resource, and the functions that load and
// get it.
struct Kind {
  const char* name;
  const char* title;
  const char* load;
  const char* get;
  const char* load_failure;  // the function named when a file cannot be loaded
};
constexpr Kind SPRITES{"sprite", "Sprite", "loadSprite", "getSprite", "loadSprite"};
constexpr Kind SOUNDS{"sound", "Sound", "loadSound", "getSound", "loadSound"};
// Players' scripts match the music's failure line as it has always read.
constexpr Kind MUSIC{"music", "Music", "loadMusic", "getMusic", "loadmusic"};

template <class T, int CAPACITY>
T* findIn(const ResourceStore<T, CAPACITY>& store, const std::string& label, const Kind& kind) {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(LOG_MANAGERS, "RM::%s(): Looking for %s '%s'.", kind.get, kind.name, label.c_str());
  T* p_found = store.find(label);
  if (p_found == nullptr) {
    log.writeLog("RM::%s(): Warning! %s '%s' not found.", kind.get, kind.title, label.c_str());
  }
  return p_found;
}

// Sounds and music: read whole or not stored at all.
template <class T, int CAPACITY>
int loadInto(ResourceStore<T, CAPACITY>& store, const std::string& filename, const std::string& label,
             int (T::*load)(const std::string&), const Kind& kind) {
  const LogManager& log = LogManager::getInstance();
  if (store.isFull()) {
    log.writeLog("RM::%s(): Error! Unable to add more %ss (max is %d).", kind.load, kind.name, CAPACITY);
    return -1;
  }
  auto p_resource = std::make_unique<T>();
  const std::string path = findDataFile(filename);
  if (((*p_resource).*load)(path) == -1) {
    log.writeLog("RM::%s(): Error! Cannot load %s from file '%s'.", kind.load_failure, kind.name, filename.c_str());
    return -1;
  }
  store.add(std::move(p_resource), label, path);
  log.writeLog(LOG_NOTICE, "RM::%s(): %s '%s' successfully loaded.", kind.load, kind.title, label.c_str());
  return 0;
}

}  // namespace

ResourceManager::ResourceManager() { setType("ResourceManager"); }

ResourceManager::~ResourceManager() = default;

int ResourceManager::startUp() {
  if (alreadyStarted()) {
    return -1;
  }
  m_sprites.clear();
  m_sounds.clear();
  m_musics.clear();
  Manager::startUp();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "RM::startUp(): successfully started.");
  return 0;
}

void ResourceManager::shutDown() {
  m_sprites.clear();
  // Sounds and music stay until the next start: the game may still hold them.
  for (auto& entry : m_sounds.entries()) {
    entry.p_resource->stop();
  }
  for (auto& entry : m_musics.entries()) {
    entry.p_resource->stop();
  }
  Manager::shutDown();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "RM::shutDown(): successfully stopped.");
}

int ResourceManager::loadSprite(const std::string& filename, const std::string& label) {
  const LogManager& log = LogManager::getInstance();
  if (!isStarted()) {
    log.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (m_sprites.isFull()) {
    log.writeLog("RM::loadRobustSprite(): Error! Cannot add more Sprites (max is %d).",
                 MAX_SPRITES);
    log.writeLog("RM::loadRobustSprite(): Sprite '%s' not loaded.", label.c_str());
    return -1;
  }
  log.writeLog(LOG_NOTICE, "RM::loadSprite(): Loading sprite '%s'.", filename.c_str());

  const std::string path = findDataFile(filename);
  std::ifstream file(path);
  if (!file.is_open()) {
    log.writeLog("RM::loadSprite(): Error! Cannot open file '%s'.", filename.c_str());
    log.writeLog("RM::loadSprite(): Sprite '%s' not loaded.", label.c_str());
    return -1;
  }
  std::unique_ptr<Sprite> p_read(readSpriteFile(file));
  if (p_read == nullptr) {
    log.writeLog("RM::loadSprite(): Sprite '%s' NOT loaded.", label.c_str());
    return -1;
  }
  const Sprite* p_sprite = &m_sprites.add(std::move(p_read), label, path);

  if (log.getLogLevel() >= LOG_IO) {
    log.writeLog(LOG_IO, "RM::loadSprite(): Sprite '%s' frames:", label.c_str());
    for (int i = 0; i < p_sprite->getFrameCount(); i++) {
      log.writeLog(LOG_IO, "\tFrame %d:", i + 1);
      const Frame frame = p_sprite->getFrame(i);
      const std::string glyphs = frame.getGlyphs();
      const auto width = static_cast<std::size_t>(frame.getWidth());
      for (std::size_t start = 0; start < glyphs.size(); start += width) {
        log.writeLog(LOG_IO, "\t%s", glyphs.substr(start, width).c_str());
      }
    }
  }
  log.writeLog(LOG_MANAGERS, "RM::loadSprite(): Sprite '%s' loaded.", label.c_str());
  return 0;
}

// Either format, told by the first line; the reader logs every problem.
Sprite* ResourceManager::readSpriteFile(std::istream& file) {
  const LogManager& log = LogManager::getInstance();
  m_reader.resetLine();
  std::string first_line;
  std::getline(file, first_line);
  if (!first_line.empty() && first_line.back() == '\r') {
    first_line.pop_back();
  }
  file.clear();
  file.seekg(0);

  if (first_line == "<HEADER>") {
    log.writeLog(LOG_MANAGERS, "RM::loadSprite(): assuming robust sprite file format.");
    return loadRobustSprite(file);
  }
  if (toInt(first_line) > 0) {
    log.writeLog(LOG_MANAGERS, "RM::loadSprite(): assuming simple sprite file format.");
    return loadSimpleSprite(file);
  }
  log.writeLog("RM::loadSprite(): Error! Unknown sprite file format.");
  log.writeLog("RM::loadSprite(): First line is '%s'.", first_line.c_str());
  return nullptr;
}

void ResourceManager::reloadChangedSprites() {
  if (!Config::getInstance().getReloadSprites() || !isStarted()) {
    return;
  }
  // A few looks a second are plenty for someone editing a file.
  const auto now = std::chrono::steady_clock::now();
  if (now - m_last_look < SPRITE_LOOK_INTERVAL) {
    return;
  }
  m_last_look = now;
  const LogManager& log = LogManager::getInstance();
  for (auto& known : m_sprites.entries()) {
    const FileStamp stamp = FileStamp::of(known.file);
    if (known.file.empty() || stamp == known.stamp) {
      continue;
    }
    known.stamp = stamp;
    Sprite& sprite = *known.p_resource;
    // Only a regular file, read without waiting: a file swapped for a FIFO
    // must not hold the game until someone writes to it.
    std::string text;
    if (const std::string reason = readRegularFile(known.file, MAX_SPRITE_FILE, text); !reason.empty()) {
      log.writeLog("RM::reloadChangedSprites(): Warning! '%s' cannot be read (%s): sprite '%s' kept as it was.",
                   known.file.c_str(), reason.c_str(), sprite.getLabel().c_str());
      continue;
    }
    std::istringstream file(text);
    const std::unique_ptr<Sprite> p_fresh(readSpriteFile(file));
    if (p_fresh == nullptr) {
      log.writeLog("RM::reloadChangedSprites(): Warning! '%s' cannot be read: sprite '%s' kept as it was.",
                   known.file.c_str(), sprite.getLabel().c_str());
      continue;
    }
    // In place: every animation points at this sprite already.
    sprite.takeFramesOf(*p_fresh);
    log.writeLog("RM::reloadChangedSprites(): Sprite '%s' read again from '%s'.",
                 sprite.getLabel().c_str(), known.file.c_str());
  }
}

Sprite* ResourceManager::getSprite(const std::string& label) const { return findIn(m_sprites, label, SPRITES); }

int ResourceManager::loadSound(const std::string& filename, const std::string& label) {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return -1;
  }
  return loadInto(m_sounds, filename, label, &Sound::loadSound, SOUNDS);
}

Sound* ResourceManager::getSound(const std::string& label) { return findIn(m_sounds, label, SOUNDS); }

int ResourceManager::loadMusic(const std::string& filename, const std::string& label) {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (label.empty() && !m_musics.isFull()) {
    LogManager::getInstance().writeLog("RM::loadMusic(): Error! Must provide label for music.");
    return -1;
  }
  return loadInto(m_musics, filename, label, &Music::loadMusic, MUSIC);
}

Music* ResourceManager::getMusic(const std::string& label) { return findIn(m_musics, label, MUSIC); }

Sprite* ResourceManager::loadRobustSprite(std::istream& stream) {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return nullptr;
  }
  return m_reader.loadRobustSprite(stream);
}

Sprite* ResourceManager::loadSimpleSprite(std::istream& stream) {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return nullptr;
  }
  return m_reader.loadSimpleSprite(stream);
}

SpriteReader& ResourceManager::getSpriteReader() { return m_reader; }

}  // namespace ob
