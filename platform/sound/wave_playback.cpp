/*
 * Feeds a clip to its device in small pieces from a dedicated thread, paced by a steady clock.
 * Stop() only raises a flag that the thread sees at its next wait; the thread then discards or
 * drains the device and raises the ended flag. Both flags share one mutex and one condition
 * variable.
 */
#include "platform/sound/wave_playback.h"

#include <algorithm>
#include <chrono>

namespace harvexa::sound {
namespace {

using Clock = std::chrono::steady_clock;

// How far the samples handed over may run ahead of the clip's clock.
constexpr auto kLead = std::chrono::milliseconds(100);

Clock::duration PlayTime(std::size_t frames, int sampleRate)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        static_cast<double>(frames) / sampleRate));
}

}  // namespace

// thread_ is declared last in the class, so Play() starts only after the members it uses have been
// built.
WavePlayback::WavePlayback(std::unique_ptr<AudioDevice> device, WaveClip clip)
    : device_(std::move(device)), clip_(std::move(clip)), thread_([this] { Play(); })
{
}

WavePlayback::~WavePlayback()
{
    Stop();
    thread_.join();
}

void WavePlayback::Stop()
{
    std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
}

void WavePlayback::WaitUntilEnded()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ended_; });
}

bool WavePlayback::Playing() const
{
    std::lock_guard lock(mutex_);
    return !ended_;
}

bool WavePlayback::WaitUntil(Clock::time_point due)
{
    std::unique_lock lock(mutex_);
    return !changed_.wait_until(lock, due, [this] { return stop_; });
}

void WavePlayback::Play()
{
    const std::size_t total = clip_.Frames();
    // About 50 ms of sound: 551 frames at 11025 Hz. The minimum of 1 keeps rates below 20 from
    // giving empty pieces.
    const std::size_t chunk = std::max<std::size_t>(1, static_cast<std::size_t>(clip_.sampleRate) / 20);
    const Clock::time_point start = Clock::now();
    std::size_t written = 0;
    bool stopped = false;
    while (written < total) {
        const std::size_t count = std::min(chunk, total - written);
        const long taken = device_->Write(clip_.samples.data() + written * static_cast<std::size_t>(clip_.channels), count);
        if (taken < 0) break;
        written += static_cast<std::size_t>(taken);
        // At 11025 Hz, two pieces (1102 frames) are due at once, while the third (1653 frames, 150
        // ms) waits until 50 ms after the start. A write that took 0 frames is retried with the
        // same samples.
        if (!WaitUntil(start + PlayTime(written, clip_.sampleRate) - kLead)) {
            stopped = true;
            break;
        }
    }
    if (stopped) {
        device_->Drop();
    } else {
        device_->Drain();
        WaitUntil(start + PlayTime(written, clip_.sampleRate));
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

}  // namespace harvexa::sound
