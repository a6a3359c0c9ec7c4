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
  /// Empty until loadSound.
  Sound();
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  /// Reads the samples; 0, or -1 when it cannot.
  int loadSound(const std::string& filename);
  /// The name it is found by.
  void setLabel(const std::string& label);
  /// The name it is found by.
  std::string getLabel() const;
  /// Starts from the beginning, once by default.
  void play(bool loop = false);
  /// Stops and rewinds.
  void stop();
  /// Whether it plays now.
  bool isPlaying() const;
  /// Whether it loops.
  bool isLooping() const;

 private:
  /// Destroyed before the samples it plays.
  std::unique_ptr<sf::SoundBuffer> m_p_sound_buffer;
  std::unique_ptr<sf::Sound> m_p_sound;
  std::string m_label;
};

}  // namespace ob
