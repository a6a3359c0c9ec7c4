#pragma once

#include <memory>
#include <string>

namespace sf {
class Music;
}

namespace ob {

/// A long piece streamed from its file while it plays, found by its label.
class Music {
 public:
  Music();
  ~Music();
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;

  /// Opens the file for streaming; 0, or -1 when it cannot.
  int loadMusic(const std::string& filename);
  /// The name it is found by.
  void setLabel(const std::string& label);
  /// The name it is found by.
  std::string getLabel() const;
  /// Starts from the beginning, looping by default.
  void play(bool loop = true);
  /// Stops and rewinds.
  void stop();
  /// Whether it plays now.
  bool isPlaying() const;
  /// Whether it loops.
  bool isLooping() const;

 private:
  std::unique_ptr<sf::Music> m_p_music;
  std::string m_label;
};

}  // namespace ob
