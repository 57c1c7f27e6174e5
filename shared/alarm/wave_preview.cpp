/*
 * Gives script pages access to the wave path setting and to a sound they can start and stop. Play
 * and Stop share one atomic flag, which records what was requested, not whether sound is still
 * audible.
 */
#include "shared/alarm/wave_preview.h"

#include "platform/sound/built_in_alarm.h"
#include "platform/sound/play_sound.h"
#include "shared/text/ascii_text.h"
#include "shared/settings/settings_key.h"

namespace harvexa {

std::string ReadWavePath()
{
    return SettingsKey().ReadString(settings::kWavePath, settings::kBuiltInWavePath);
}

bool WriteWavePath(std::string_view path)
{
    return SettingsKey().WriteString(settings::kWavePath, path);
}

std::optional<std::string> CWavePreview::Play(const std::string& path)
{
    // Set before the player is called, so IsPlaying is already true while the sound starts; only a
    // refused file takes it back below.
    playing_ = true;
    if (ascii::ToLower(path) == settings::kBuiltInWavePath) {
        sound::PlayWaveMemory(sound::BuiltInAlarmWave(), sound::PlayMode::Asynchronous);
        return std::nullopt;
    }
    if (sound::PlayWaveFile(path, sound::PlayMode::Asynchronous)) return std::nullopt;
    playing_ = false;
    return kWavePlayErrorText + path;
}

void CWavePreview::Stop()
{
    sound::StopSound();
    playing_ = false;
}

}  // namespace harvexa
