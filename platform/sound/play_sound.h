#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace harvexa::sound {

// Asynchronous: the call returns at once and the sound plays until it ends or is stopped.
// Synchronous: the call returns when the sound has ended (or another thread stopped it).
enum class PlayMode { Asynchronous, Synchronous };

// The process plays one sound at a time, as the platform's PlaySound does: a new sound
// replaces the one playing. Each call returns false when the sound cannot start: the file or
// bytes are no sound libsndfile reads, or no audio device can be opened for it.
bool PlayWaveFile(const std::string& path, PlayMode mode);
bool PlayWaveMemory(std::span<const std::uint8_t> bytes, PlayMode mode);

// Stops any sound that is playing; nothing when none is.
void StopSound();

bool IsSoundPlaying();

}  // namespace harvexa::sound
