#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sound/audio_device.h"
#include "platform/sound/wave_clip.h"

namespace harvexa::sound {

// One clip playing on one open device, on a thread of its own, until it ends or is stopped.
// A device that takes samples faster than it could play them (ALSA's "null") is held to the
// clip's own pace, so a sound lasts as long as it is, wherever it plays.
class WavePlayback {
public:
    WavePlayback(std::unique_ptr<AudioDevice> device, WaveClip clip);
    // Stops the sound and waits for its thread.
    ~WavePlayback();
    WavePlayback(const WavePlayback&) = delete;
    WavePlayback& operator=(const WavePlayback&) = delete;

    void Stop();
    // Returns when the sound has ended or was stopped.
    void WaitUntilEnded();
    bool Playing() const;

private:
    void Play();
    // False when stopped while waiting.
    bool WaitUntil(std::chrono::steady_clock::time_point due);

    std::unique_ptr<AudioDevice> device_;
    WaveClip clip_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool ended_ = false;
    std::thread thread_;
};

}  // namespace harvexa::sound
