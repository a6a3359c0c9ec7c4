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

  int loadMusic(const std::string& filename);
  void setLabel(const std::string& label);
  std::string getLabel() const;
  void play(bool loop = true);
  void stop();
  bool isPlaying() const;
  bool isLooping() const;

 private:
  std::unique_ptr<sf::Music> m_p_music;
  std::string m_label;
};

}  // namespace ob
