/*
 * Synthesizes a sine tone in memory and then writes it out in one go through SFML.
 */
#include "support/Wav.h"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundChannel.hpp>
#include <cmath>
#include <cstdint>
#include <vector>

namespace obtest {

void writeWav(const std::string& path, double seconds, double frequency) {
  constexpr unsigned RATE = 22050;
  // The fraction of a sample is cut off: 0.5 seconds give 11025 samples.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * RATE));
  for (std::size_t i = 0; i < samples.size(); i++) {
    // A peak of 8000 stays well inside the 16-bit limit of 32767, so the cast cannot overflow.
    samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * frequency *
                                                              static_cast<double>(i) / RATE));
  }
  sf::OutputSoundFile file;
  if (file.openFromFile(path, RATE, 1, {sf::SoundChannel::Mono})) {
    file.write(samples.data(), samples.size());
  }
}

}  // namespace obtest
