#pragma once

#include <string>

namespace harvexa::test {

// Writes a 16-bit mono wave file of a quiet tone lasting `seconds`; true when written.
bool WriteToneWaveFile(const std::string& path, double seconds, int sampleRate = 8000);

}  // namespace harvexa::test
