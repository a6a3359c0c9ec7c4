#pragma once

#include <string>

namespace obtest {

// Writes a mono 16-bit WAV file of a sine tone.
void writeWav(const std::string& path, double seconds, double frequency = 440.0);

}  // namespace obtest
