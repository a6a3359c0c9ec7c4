#pragma once

#include <memory>
#include <string>

namespace sf {
class Sound;
class SoundBuffer;
}  // namespace sf

namespace ob {

/// A short effect held in memory, found by its label. Lives in a fixed slot
/// of the resource manager: the voice refers to the samples beside it.
class Sound {
 public:
  Sound();
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  int loadSound(const std::string& filename);
  void setLabel(const std::string& label);
  std::string getLabel() const;
  void play(bool loop = false);
  void stop();
  bool isPlaying() const;
  bool isLooping() const;

 private:
  /// Destroyed before the samples it plays.
  std::unique_ptr<sf::SoundBuffer> m_p_sound_buffer;
  std::unique_ptr<sf::Sound> m_p_sound;
  std::string m_label;
};

}  // namespace ob
