#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace harvexa::sound {

// A sound ready for the audio device: 16-bit samples, channels interleaved.
struct WaveClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Any sound file libsndfile reads (wave files above all), converted to 16-bit samples.
// No value when the file cannot be read as sound or its samples do not fit in memory.
std::optional<WaveClip> ReadWaveFile(const std::string& path);
std::optional<WaveClip> ReadWaveMemory(std::span<const std::uint8_t> bytes);

}  // namespace harvexa::sound
