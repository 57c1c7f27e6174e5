/*
 * Picks the alarm sound from the saved setting and plays or stops it. PlayAlarm asks
 * ChooseAlarmSound on each call, so a changed setting takes effect at the next alarm, and a
 * setting that names no regular file is repaired on the way. The result then goes to the platform
 * player as built-in bytes, a path or loaded bytes.
 */
#include "shared/alarm/alarm.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <vector>

#include "platform/sound/built_in_alarm.h"
#include "platform/sound/play_sound.h"
#include "shared/settings/settings_key.h"

namespace harvexa {
namespace {

sound::PlayMode PlayModeOf(AlarmMode mode)
{
    return mode == AlarmMode::Asynchronous ? sound::PlayMode::Asynchronous : sound::PlayMode::Synchronous;
}

bool IsFile(const std::string& path)
{
    // The error_code overload does not throw; a failed query counts as no file, and so does a
    // folder.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // A file too large for memory makes the alarm fail to start instead of throwing out of
    // PlayAlarm.
    try {
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace

AlarmSound ChooseAlarmSound()
{
    const std::string wavePath = SettingsKey().ReadString(settings::kWavePath, settings::kBuiltInWavePath);
    if (wavePath == settings::kBuiltInWavePath) return {};
    if (IsFile(wavePath)) return {false, wavePath};
    SettingsKey().WriteString(settings::kWavePath, settings::kBuiltInWavePath);
    return {};
}

bool PlayAlarm(AlarmMode mode)
{
    const AlarmSound alarm = ChooseAlarmSound();
    if (alarm.builtIn) return sound::PlayWaveMemory(sound::BuiltInAlarmWave(), PlayModeOf(mode));
    if (mode == AlarmMode::Asynchronous) return sound::PlayWaveFile(alarm.path, sound::PlayMode::Asynchronous);
    // The synchronous alarm plays the file from memory, as its bytes were when it started.
    const auto bytes = ReadWholeFile(alarm.path);
    // Null when the file vanished or became unreadable after the check in ChooseAlarmSound;
    // PlayAlarm then reports false.
    return bytes && sound::PlayWaveMemory(*bytes, sound::PlayMode::Synchronous);
}

void StopAlarm()
{
    sound::StopSound();
}

}  // namespace harvexa
