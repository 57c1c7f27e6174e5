/*
 * Keeps one sound at a time playing for the whole process. The public functions decode their input
 * into a clip first, then pass it to one shared player, which stops the current sound, opens a
 * device and starts a playback on its own thread. One mutex orders the starts; the other guards
 * the pointer to the current playback.
 */
#include "platform/sound/play_sound.h"

#include <memory>
#include <mutex>
#include <optional>

#include "platform/sound/audio_device.h"
#include "platform/sound/wave_clip.h"
#include "platform/sound/wave_playback.h"

namespace harvexa::sound {
namespace {

class SoundPlayer {
public:
    bool Play(std::optional<WaveClip> clip, PlayMode mode)
    {
        std::shared_ptr<WavePlayback> playback;
        {
            std::lock_guard starting(start_mutex_);
            Stop();
            // Stop() has already run, so unreadable input also silences the sound that was
            // playing.
            if (!clip) return false;
            auto device = AudioDevice::Open(clip->sampleRate, clip->channels);
            if (!device) return false;
            playback = std::make_shared<WavePlayback>(std::move(device), std::move(*clip));
            std::lock_guard lock(mutex_);
            current_ = playback;
        }
        // Waits with both locks released and its own reference held, so another thread can stop or
        // replace the sound.
        if (mode == PlayMode::Synchronous) playback->WaitUntilEnded();
        return true;
    }

    void Stop()
    {
        std::shared_ptr<WavePlayback> playing;
        {
            std::lock_guard lock(mutex_);
            playing = std::move(current_);
        }
        // Done outside mutex_, because dropping the last reference joins the playback thread.
        if (playing) playing->Stop();
    }

    bool Playing() const
    {
        std::lock_guard lock(mutex_);
        return current_ && current_->Playing();
    }

private:
    // Serialises starts, so two threads starting sounds never leave both playing.
    std::mutex start_mutex_;
    mutable std::mutex mutex_;
    std::shared_ptr<WavePlayback> current_;
};

SoundPlayer& Player()
{
    static SoundPlayer player;
    return player;
}

}  // namespace

bool PlayWaveFile(const std::string& path, PlayMode mode)
{
    return Player().Play(ReadWaveFile(path), mode);
}

bool PlayWaveMemory(std::span<const std::uint8_t> bytes, PlayMode mode)
{
    return Player().Play(ReadWaveMemory(bytes), mode);
}

void StopSound()
{
    Player().Stop();
}

bool IsSoundPlaying()
{
    return Player().Playing();
}

}  // namespace harvexa::sound
