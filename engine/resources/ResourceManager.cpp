#include "resources/ResourceManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/Config.h"
#include "core/DataFile.h"
#include "core/LogManager.h"
#include "display/Sprite.h"

namespace ob {

ResourceManager::ResourceManager() : m_sprite_count(0), m_sound_count(0), m_music_count(0) {
  setType("ResourceManager");
}

ResourceManager::~ResourceManager() = default;

ResourceManager& ResourceManager::getInstance() {
  static ResourceManager resource_manager;
  return resource_manager;
}

int ResourceManager::startUp() {
  if (alreadyStarted()) {
    return -1;
  }
  m_sprite_count = 0;
  m_sound_count = 0;
  m_music_count = 0;
  Manager::startUp();
  LogManager::getInstance().writeLog(5, "RM::startUp(): successfully started.");
  return 0;
}

void ResourceManager::shutDown() {
  for (int i = 0; i < m_sprite_count; i++) {
    m_sprites[static_cast<std::size_t>(i)].reset();
    m_files[static_cast<std::size_t>(i)] = SpriteFile{};
  }
  m_sprite_count = 0;
  for (int i = 0; i < m_sound_count; i++) {
    m_sounds[static_cast<std::size_t>(i)].stop();
  }
  for (int i = 0; i < m_music_count; i++) {
    m_musics[static_cast<std::size_t>(i)].stop();
  }
  Manager::shutDown();
  LogManager::getInstance().writeLog(5, "RM::shutDown(): successfully stopped.");
}

int ResourceManager::loadSprite(const std::string& filename, const std::string& label) {
  const LogManager& log = LogManager::getInstance();
  if (!isStarted()) {
    log.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (m_sprite_count == MAX_SPRITES) {
    log.writeLog("RM::loadRobustSprite(): Error! Cannot add more Sprites (max is %d).",
                 MAX_SPRITES);
    log.writeLog("RM::loadRobustSprite(): Sprite '%s' not loaded.", label.c_str());
    return -1;
  }
  log.writeLog(1, "RM::loadSprite(): Loading sprite '%s'.", filename.c_str());

  const std::string path = findDataFile(filename);
  std::ifstream file(path);
  if (!file.is_open()) {
    log.writeLog("RM::loadSprite(): Error! Cannot open file '%s'.", filename.c_str());
    log.writeLog("RM::loadSprite(): Sprite '%s' not loaded.", label.c_str());
    return -1;
  }
  Sprite* p_sprite = readSpriteFile(file);
  if (p_sprite == nullptr) {
    log.writeLog("RM::loadSprite(): Sprite '%s' NOT loaded.", label.c_str());
    return -1;
  }

  m_files[static_cast<std::size_t>(m_sprite_count)] = SpriteFile{path, stampOf(path)};
  p_sprite->setLabel(label);
  m_sprites[static_cast<std::size_t>(m_sprite_count++)].reset(p_sprite);

  if (log.getLogLevel() >= 15) {
    log.writeLog(15, "RM::loadSprite(): Sprite '%s' frames:", label.c_str());
    for (int i = 0; i < p_sprite->getFrameCount(); i++) {
      log.writeLog(15, "\tFrame %d:", i + 1);
      const Frame frame = p_sprite->getFrame(i);
      const std::string glyphs = frame.getGlyphs();
      const auto width = static_cast<std::size_t>(frame.getWidth());
      for (std::size_t start = 0; start < glyphs.size(); start += width) {
        log.writeLog(15, "\t%s", glyphs.substr(start, width).c_str());
      }
    }
  }
  log.writeLog(5, "RM::loadSprite(): Sprite '%s' loaded.", label.c_str());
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
    log.writeLog(5, "RM::loadSprite(): assuming robust sprite file format.");
    return loadRobustSprite(file);
  }
  if (toInt(first_line) > 0) {
    log.writeLog(5, "RM::loadSprite(): assuming simple sprite file format.");
    return loadSimpleSprite(file);
  }
  log.writeLog("RM::loadSprite(): Error! Unknown sprite file format.");
  log.writeLog("RM::loadSprite(): First line is '%s'.", first_line.c_str());
  return nullptr;
}

// When and how big: a file written again shows in one or the other.
ResourceManager::FileStamp ResourceManager::stampOf(const std::string& filename) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(filename, error);
  const auto size = std::filesystem::file_size(filename, error);
  return FileStamp{error ? 0 : time.time_since_epoch().count(), error ? 0 : static_cast<long long>(size)};
}

void ResourceManager::reloadChangedSprites() {
  if (!Config::getInstance().getReloadSprites() || !isStarted()) {
    return;
  }
  // A few looks a second are plenty for someone editing a file.
  const auto now = std::chrono::steady_clock::now();
  if (now - m_last_look < std::chrono::milliseconds(200)) {
    return;
  }
  m_last_look = now;
  const LogManager& log = LogManager::getInstance();
  for (int i = 0; i < m_sprite_count; i++) {
    SpriteFile& known = m_files[static_cast<std::size_t>(i)];
    const FileStamp stamp = stampOf(known.name);
    if (known.name.empty() || stamp == known.stamp) {
      continue;
    }
    known.stamp = stamp;
    Sprite& sprite = *m_sprites[static_cast<std::size_t>(i)];
    std::ifstream file(known.name);
    const std::unique_ptr<Sprite> p_fresh(file.is_open() ? readSpriteFile(file) : nullptr);
    if (p_fresh == nullptr) {
      log.writeLog("RM::reloadChangedSprites(): Warning! '%s' cannot be read: sprite '%s' kept as it was.",
                   known.name.c_str(), sprite.getLabel().c_str());
      continue;
    }
    // In place: every animation points at this sprite already.
    sprite.takeFramesOf(*p_fresh);
    log.writeLog("RM::reloadChangedSprites(): Sprite '%s' read again from '%s'.",
                 sprite.getLabel().c_str(), known.name.c_str());
  }
}

Sprite* ResourceManager::getSprite(const std::string& label) const {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(5, "RM::getSprite(): Looking for sprite '%s'.", label.c_str());
  for (int i = 0; i < m_sprite_count; i++) {
    Sprite* p_sprite = m_sprites[static_cast<std::size_t>(i)].get();
    if (p_sprite != nullptr && p_sprite->getLabel() == label) {
      return p_sprite;
    }
  }
  log.writeLog("RM::getSprite(): Warning! Sprite '%s' not found.", label.c_str());
  return nullptr;
}

int ResourceManager::loadSound(const std::string& filename, const std::string& label) {
  const LogManager& log = LogManager::getInstance();
  if (!isStarted()) {
    log.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (m_sound_count == MAX_SOUNDS) {
    log.writeLog("RM::loadSound(): Error! Unable to add more sounds (max is %d).", MAX_SOUNDS);
    return -1;
  }
  Sound& slot = m_sounds[static_cast<std::size_t>(m_sound_count)];
  if (slot.loadSound(findDataFile(filename)) == -1) {
    log.writeLog("RM::loadSound(): Error! Cannot load sound from file '%s'.", filename.c_str());
    return -1;
  }
  slot.setLabel(label);
  log.writeLog(1, "RM::loadSound(): Sound '%s' successfully loaded.", label.c_str());
  m_sound_count++;
  return 0;
}

Sound* ResourceManager::getSound(const std::string& label) {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(5, "RM::getSound(): Looking for sound '%s'.", label.c_str());
  for (int i = 0; i < m_sound_count; i++) {
    if (m_sounds[static_cast<std::size_t>(i)].getLabel() == label) {
      return &m_sounds[static_cast<std::size_t>(i)];
    }
  }
  log.writeLog("RM::getSound(): Warning! Sound '%s' not found.", label.c_str());
  return nullptr;
}

int ResourceManager::loadMusic(const std::string& filename, const std::string& label) {
  const LogManager& log = LogManager::getInstance();
  if (!isStarted()) {
    log.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (m_music_count == MAX_MUSICS) {
    log.writeLog("RM::loadMusic(): Error! Unable to add more musics (max is %d).", MAX_MUSICS);
    return -1;
  }
  if (label.empty()) {
    log.writeLog("RM::loadMusic(): Error! Must provide label for music.");
    return -1;
  }
  Music& slot = m_musics[static_cast<std::size_t>(m_music_count)];
  if (slot.loadMusic(findDataFile(filename)) == -1) {
    log.writeLog("RM::loadmusic(): Error! Cannot load music from file '%s'.", filename.c_str());
    return -1;
  }
  slot.setLabel(label);
  log.writeLog(1, "RM::loadMusic(): Music '%s' successfully loaded.", label.c_str());
  m_music_count++;
  return 0;
}

Music* ResourceManager::getMusic(const std::string& label) {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(5, "RM::getMusic(): Looking for music '%s'.", label.c_str());
  for (int i = 0; i < m_music_count; i++) {
    if (m_musics[static_cast<std::size_t>(i)].getLabel() == label) {
      return &m_musics[static_cast<std::size_t>(i)];
    }
  }
  log.writeLog("RM::getMusic(): Warning! Music '%s' not found.", label.c_str());
  return nullptr;
}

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
