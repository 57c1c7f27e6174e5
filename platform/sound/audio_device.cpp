#include "platform/sound/audio_device.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <mutex>

namespace harvexa::sound {
namespace {

// A tenth of a second of buffer: a stop takes effect within that time.
constexpr unsigned kLatencyMicroseconds = 100000;

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints to stderr; a device that cannot be opened is reported to
// the caller instead.
void QuietAlsa()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaMessage); });
}

}  // namespace

std::string AudioDeviceName()
{
    const char* name = std::getenv("HARVEXA_AUDIO_DEVICE");
    return name && *name ? name : "default";
}

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate, int channels)
{
    QuietAlsa();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, AudioDeviceName().c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(channels),
                           static_cast<unsigned>(sampleRate), 1, kLatencyMicroseconds) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(pcm));
}

AudioDevice::~AudioDevice()
{
    snd_pcm_close(pcm_);
}

long AudioDevice::Write(const std::int16_t* frames, std::size_t count)
{
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, frames, count);
    if (written >= 0) return static_cast<long>(written);
    return snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0 ? -1 : 0;
}

void AudioDevice::Drain()
{
    snd_pcm_drain(pcm_);
}

void AudioDevice::Drop()
{
    snd_pcm_drop(pcm_);
}

}  // namespace harvexa::sound
