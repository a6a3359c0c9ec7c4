/*
 * Wraps one SFML music stream, created at the first load; until then playing and stopping only
 * write to the log, and both queries answer false.
 */
#include "resources/Music.h"

#include <SFML/Audio/Music.hpp>
#include <filesystem>

#include "core/LogManager.h"

namespace ob {

Music::Music() : m_label("[Undefined]") {}

// Defined here because unique_ptr must see the whole sf::Music to delete it, and the header only
// forward-declares it.
Music::~Music() = default;

int Music::loadMusic(const std::string& filename) {
  // Made on first use: an unused slot should not wake the audio device.
  if (!m_p_music) {
    m_p_music = std::make_unique<sf::Music>();
  }
  // The resource manager discards the music on exactly -1, so SFML's bool is mapped to that.
  return m_p_music->openFromFile(std::filesystem::path(filename)) ? 0 : -1;
}

void Music::setLabel(const std::string& label) { m_label = label; }

std::string Music::getLabel() const { return m_label; }

void Music::play(bool loop) {
  LogManager::getInstance().writeLog(LOG_MANAGERS, "Music::play(): Playing music.");
  if (m_p_music) {
    m_p_music->play();
    m_p_music->setLooping(loop);
  }
}

void Music::stop() {
  LogManager::getInstance().writeLog(LOG_MANAGERS, "Music::stop(): Stopping music.");
  if (m_p_music) {
    m_p_music->stop();
  }
}

bool Music::isPlaying() const {
  // A paused stream counts as not playing.
  return m_p_music && m_p_music->getStatus() == sf::SoundSource::Status::Playing;
}

bool Music::isLooping() const { return m_p_music && m_p_music->isLooping(); }

}  // namespace ob
