#include "support/Wav.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace obtest {

namespace {

void put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) {
    out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

}  // namespace

void writeWav(const std::string& path, double seconds, double frequency) {
  constexpr std::uint32_t RATE = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * RATE);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  put(out, 36 + samples * 2, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, RATE, 4);
  put(out, RATE * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; i++) {
    const double value = 8000.0 * std::sin(2.0 * 3.14159265358979 * frequency * i / RATE);
    put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFF, 2);
  }
}

}  // namespace obtest
