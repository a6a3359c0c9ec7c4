#pragma once

#include <chrono>
#include <istream>
#include <memory>
#include <string>

#include "core/Manager.h"
#include "resources/Music.h"
#include "resources/ResourceStore.h"
#include "resources/Sound.h"
#include "resources/SpriteReader.h"

namespace ob {

class Sprite;

/// Holds every sprite, sound and music of the game under a text label, each
/// kind in a store of its own size. Nothing is unloaded one by one:
/// everything goes at shut-down.
class ResourceManager : public Manager {
 public:
  /// The tables' sizes.
  static constexpr int MAX_SPRITES = 1000;
  /// The tables' sizes.
  static constexpr int MAX_SOUNDS = 100;
  /// The tables' sizes.
  static constexpr int MAX_MUSICS = 50;

  /// The one resource manager.
  static ResourceManager& getInstance() {
    static ResourceManager resource_manager;
    return resource_manager;
  }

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

  Sprite* readSpriteFile(std::istream& file);

  ResourceStore<Sprite, MAX_SPRITES> m_sprites;
  ResourceStore<Sound, MAX_SOUNDS> m_sounds;
  ResourceStore<Music, MAX_MUSICS> m_musics;
  SpriteReader m_reader;
  std::chrono::steady_clock::time_point m_last_look;
};

}  // namespace ob
