#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

typedef struct _snd_pcm snd_pcm_t;

namespace harvexa::sound {

// The ALSA device sounds are played on: HARVEXA_AUDIO_DEVICE, else "default".
std::string AudioDeviceName();

// One open ALSA playback device, set up for 16-bit samples of one rate and channel count.
class AudioDevice {
public:
    // Nothing when the device cannot be opened or does not take the format.
    static std::unique_ptr<AudioDevice> Open(int sampleRate, int channels);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Hands frames to the device, waiting at most about a buffer's time for room. The frames
    // taken (0 after a recovered underrun), or -1 when the device failed.
    long Write(const std::int16_t* frames, std::size_t count);
    // Plays what the device holds, then returns.
    void Drain();
    // Throws away what the device holds.
    void Drop();

private:
    explicit AudioDevice(snd_pcm_t* pcm) : pcm_(pcm) {}

    snd_pcm_t* pcm_;
};

}  // namespace harvexa::sound
