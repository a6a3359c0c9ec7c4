#pragma once

#include <array>
#include <chrono>
#include <istream>
#include <memory>
#include <string>

#include "core/Manager.h"
#include "resources/Music.h"
#include "resources/Sound.h"
#include "resources/SpriteReader.h"

namespace ob {

class Sprite;

/// Holds every sprite, sound and music of the game under a text label, in
/// fixed tables. Nothing is unloaded one by one: everything goes at shut-down.
class ResourceManager : public Manager {
 public:
  /// The tables' sizes.
  static constexpr int MAX_SPRITES = 1000;
  /// The tables' sizes.
  static constexpr int MAX_SOUNDS = 100;
  /// The tables' sizes.
  static constexpr int MAX_MUSICS = 50;

  /// The one resource manager.
  static ResourceManager& getInstance();

  ~ResourceManager() override;
  int startUp() override;
  void shutDown() override;

  /// Reads a sprite file in either format under the label; 0, or -1 with
  /// every problem in the log, line by line.
  int loadSprite(const std::string& filename, const std::string& label);
  /// The first resource loaded under the label, or nullptr.
  Sprite* getSprite(const std::string& label) const;
  /// Loads a sound into memory under the label; 0 or -1.
  int loadSound(const std::string& filename, const std::string& label);
  /// The sound loaded under the label, or nullptr.
  Sound* getSound(const std::string& label);
  /// Opens music for streaming under the label; 0 or -1.
  int loadMusic(const std::string& filename, const std::string& label);
  /// The music loaded under the label, or nullptr.
  Music* getMusic(const std::string& label);

  /// The two sprite file readers; a new sprite owned by the caller, or nullptr.
  Sprite* loadRobustSprite(std::istream& stream);
  /// See loadRobustSprite.
  Sprite* loadSimpleSprite(std::istream& stream);
  /// The readers' state, for tools that report their line.
  SpriteReader& getSpriteReader();

  /// With `reload_sprites` on, reads again every sprite file changed on disk
  /// since it was loaded (looking a few times a second); objects showing the
  /// sprite show the new frames from their next draw. A file with errors
  /// leaves the sprite as it was; its errors are in the log, line by line.
  /// The game loop calls it every step.
  void reloadChangedSprites();

 private:
  ResourceManager();

  struct FileStamp {
    long long time;
    long long size;
    bool operator==(const FileStamp& other) const = default;
  };
  struct SpriteFile {
    std::string name;
    FileStamp stamp;
  };
  Sprite* readSpriteFile(std::istream& file);
  static FileStamp stampOf(const std::string& filename);

  std::array<std::unique_ptr<Sprite>, MAX_SPRITES> m_sprites;
  int m_sprite_count;
  std::array<Sound, MAX_SOUNDS> m_sounds;
  int m_sound_count;
  std::array<Music, MAX_MUSICS> m_musics;
  int m_music_count;
  SpriteReader m_reader;
  // Where each sprite came from, for reloading.
  std::array<SpriteFile, MAX_SPRITES> m_files;
  std::chrono::steady_clock::time_point m_last_look;
};

}  // namespace ob
