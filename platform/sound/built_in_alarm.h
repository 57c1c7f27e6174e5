#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace harvexa::sound {

// The built-in alarm's format: PCM, one channel, 11025 samples per second, 16 bits.
inline constexpr int kAlarmSampleRate = 11025;
inline constexpr int kAlarmChannels = 1;
inline constexpr int kAlarmBitsPerSample = 16;
inline constexpr std::size_t kAlarmSampleBytes = 63488;

// The whole wave file of the built-in alarm, as generated when the program was built.
std::span<const std::uint8_t> BuiltInAlarmWave();

}  // namespace harvexa::sound
