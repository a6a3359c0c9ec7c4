/*
 * Loads one sound effect and plays it through SFML, pairing a sample buffer with the voice that
 * reads from it. Until loadSound has succeeded once there is no voice, so play only logs, stop
 * does nothing and both queries return false.
 */
#include "resources/Sound.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <filesystem>

#include "core/LogManager.h"

namespace ob {

Sound::Sound() : m_label("[Undefined]") {}

// Defined here, where the SFML types are complete: unique_ptr cannot delete a type that is only
// declared.
Sound::~Sound() = default;

int Sound::loadSound(const std::string& filename) {
  if (!m_p_sound_buffer) {
    m_p_sound_buffer = std::make_unique<sf::SoundBuffer>();
  }
  if (!m_p_sound_buffer->loadFromFile(std::filesystem::path(filename))) {
    return -1;
  }
  if (m_p_sound) {
    m_p_sound->setBuffer(*m_p_sound_buffer);
  } else {
    m_p_sound = std::make_unique<sf::Sound>(*m_p_sound_buffer);
  }
  return 0;
}

void Sound::setLabel(const std::string& label) { m_label = label; }

std::string Sound::getLabel() const { return m_label; }

void Sound::play(bool loop) {
  LogManager::getInstance().writeLog(LOG_MANAGERS, "Sound::play(): Playing sound.");
  if (m_p_sound) {
    m_p_sound->play();
    m_p_sound->setLooping(loop);
  }
}

void Sound::stop() {
  if (m_p_sound) {
    m_p_sound->stop();
  }
}

bool Sound::isPlaying() const {
  return m_p_sound && m_p_sound->getStatus() == sf::SoundSource::Status::Playing;
}

bool Sound::isLooping() const { return m_p_sound && m_p_sound->isLooping(); }

}  // namespace ob
