// Synthesizes the game's three sounds as 16-bit mono WAV files:
//   point.wav             a bright two-note chime for a scored fish
//   junk-hit.wav          a tinny clank for a tin can on the hook
//   background-music.wav  a calm seaside tune of eight bars that loops
//
//   make_sounds OUTPUT_FOLDER
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundChannel.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<double>;

bool writeWav(const std::string& path, const Samples& samples) {
  sf::OutputSoundFile file;
  if (!file.openFromFile(path, RATE, 1, {sf::SoundChannel::Mono})) {
    return false;
  }
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  for (double sample : samples) {
    const double clipped = sample > 1.0 ? 1.0 : sample < -1.0 ? -1.0 : sample;
    pcm.push_back(static_cast<std::int16_t>(clipped * 32000.0));
  }
  file.write(pcm.data(), pcm.size());
  return true;
}

double frequency(int midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0); }

// Adds a note: a sine with a few overtones under an attack and decay.
void addNote(Samples& samples, double start, double length, int midi_note, double volume,
             double brightness) {
  const double f = frequency(midi_note);
  const auto first = static_cast<std::size_t>(start * RATE);
  const auto count = static_cast<std::size_t>(length * RATE);
  for (std::size_t i = 0; i < count && first + i < samples.size(); i++) {
    const double t = static_cast<double>(i) / RATE;
    const double attack = t < 0.01 ? t / 0.01 : 1.0;
    const double decay = std::exp(-3.0 * t / length);
    const double release = i + RATE / 50 > count ? static_cast<double>(count - i) / (RATE / 50) : 1.0;
    const double wave = std::sin(2 * PI * f * t) + brightness * 0.5 * std::sin(4 * PI * f * t) +
                        brightness * 0.25 * std::sin(6 * PI * f * t);
    samples[first + i] += volume * attack * decay * release * wave;
  }
}

Samples chime() {
  Samples samples(static_cast<std::size_t>(0.35 * RATE));
  addNote(samples, 0.00, 0.12, 84, 0.35, 0.6);  // C6
  addNote(samples, 0.08, 0.27, 91, 0.35, 0.6);  // G6
  return samples;
}

Samples clank() {
  Samples samples(static_cast<std::size_t>(0.4 * RATE));
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < samples.size(); i++) {
    const double t = static_cast<double>(i) / RATE;
    noise = noise * 1664525u + 1013904223u;
    const double hiss = (static_cast<double>(noise >> 8) / (1u << 24) - 0.5) * std::exp(-25.0 * t);
    // Inharmonic partials ring like thin metal; a falling thud under them.
    const double ring = 0.3 * std::sin(2 * PI * 523.0 * t) * std::exp(-9.0 * t) +
                        0.2 * std::sin(2 * PI * 1307.0 * t) * std::exp(-12.0 * t) +
                        0.15 * std::sin(2 * PI * 2213.0 * t) * std::exp(-16.0 * t);
    const double thud = 0.5 * std::sin(2 * PI * (140.0 - 120.0 * t) * t) * std::exp(-10.0 * t);
    samples[i] = 0.6 * hiss + ring + thud;
  }
  return samples;
}

Samples tune() {
  constexpr double BEAT = 60.0 / 96.0;  // 96 beats a minute
  constexpr int BARS = 8;
  Samples samples(static_cast<std::size_t>(BARS * 4 * BEAT * RATE));
  // A gentle melody in C major over C, A minor, F and G; 0 is a rest.
  const int melody[BARS][8] = {
      {64, 0, 67, 69, 67, 0, 64, 62}, {60, 0, 64, 0, 62, 60, 57, 0},
      {65, 0, 69, 72, 69, 0, 67, 65}, {67, 0, 71, 0, 74, 72, 71, 0},
      {64, 0, 67, 69, 72, 0, 69, 67}, {69, 0, 67, 64, 60, 0, 62, 0},
      {65, 0, 64, 62, 60, 0, 62, 64}, {62, 0, 67, 0, 60, 0, 0, 0},
  };
  const int bass[BARS] = {48, 45, 41, 43, 48, 45, 41, 43};
  for (int bar = 0; bar < BARS; bar++) {
    const double bar_start = bar * 4 * BEAT;
    for (int beat = 0; beat < 4; beat += 2) {
      addNote(samples, bar_start + beat * BEAT, 2 * BEAT * 0.95, bass[bar], 0.22, 0.3);
      addNote(samples, bar_start + beat * BEAT + BEAT, BEAT * 0.9, bass[bar] + 7, 0.12, 0.2);
    }
    for (int eighth = 0; eighth < 8; eighth++) {
      if (melody[bar][eighth] != 0) {
        addNote(samples, bar_start + eighth * BEAT / 2, BEAT * 0.9, melody[bar][eighth], 0.18, 0.4);
      }
    }
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const bool written = writeWav(folder + "/point.wav", chime()) &&
                       writeWav(folder + "/junk-hit.wav", clank()) &&
                       writeWav(folder + "/background-music.wav", tune());
  if (!written) {
    std::fprintf(stderr, "make_sounds: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
