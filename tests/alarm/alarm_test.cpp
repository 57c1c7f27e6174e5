/*
 * Drives the alarm end to end: which sound it picks from the stored wave path, and how playing it
 * behaves in both modes. Each test puts a path in the settings key, calls ChooseAlarmSound or
 * PlayAlarm, then looks at the result, at the sound player and at what the setting holds
 * afterwards. The settings key and the sound player are shared by the whole process, so the
 * fixture clears the settings before a test and stops the sound after it.
 */
#include "shared/alarm/alarm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>

#include "platform/sound/play_sound.h"
#include "shared/settings/settings_key.h"
#include "tests/sound/test_wave_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class AlarmTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The 0.4 seconds are what the synchronous test expects as 400ms, so the two values change
        // together.
        ASSERT_TRUE(test::WriteToneWaveFile(tone_, 0.4));
        SettingsKey().DeleteKeyTree();
    }
    // Stops the sound even when an assertion ended the test early, so it cannot still be playing
    // in the next test.
    void TearDown() override { StopAlarm(); }

    static void StoreWavePath(const std::optional<std::string>& path)
    {
        // Clearing first makes an absent path mean "not set", whatever the previous case or
        // PlayAlarm left behind.
        SettingsKey().DeleteKeyTree();
        if (path) {
            ASSERT_TRUE(SettingsKey().WriteString(settings::kWavePath, *path));
        }
    }
    // The stored "Wave Path", or nothing when it is not set.
    static std::optional<std::string> StoredWavePath()
    {
        // ReadString gives back its default for a missing value, so a text no test stores tells
        // "missing" apart from an empty path.
        const std::string unset = "<unset>";
        const std::string value = SettingsKey().ReadString(settings::kWavePath, unset);
        return value == unset ? std::nullopt : std::optional(value);
    }

    test::TempDir dir_;
    // Must stay below dir_, because members are initialized in declaration order and this one asks
    // dir_ for the path.
    const std::string tone_ = dir_.File("tone.wav");
};

TEST_F(AlarmTest, WavePathChoosesTheSound)
{
    const std::string gone = dir_.File("gone.wav");
    const struct {
        const char* name;
        std::optional<std::string> stored;
        bool builtIn;
        std::string path;
        // What the setting holds after the choice. A path that cannot be used is replaced by the
        // built-in name, while an unset one stays unset.
        std::optional<std::string> storedAfter;
    } kCases[] = {
        {"not set: built in, nothing written", std::nullopt, true, "", std::nullopt},
        {"the built-in name", "harvexaalarm.wav", true, "", "harvexaalarm.wav"},
        {"an existing file", tone_, false, tone_, tone_},
        {"a file that is gone: reset", gone, true, "", "harvexaalarm.wav"},
        {"the built-in name in other letter case is a file name", "HarvexaAlarm.WAV", true, "", "harvexaalarm.wav"},
        {"a folder is no wave file", dir_.path().string(), true, "", "harvexaalarm.wav"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StoreWavePath(c.stored);
        const AlarmSound sound = ChooseAlarmSound();
        EXPECT_EQ(c.builtIn, sound.builtIn);
        EXPECT_EQ(c.path, sound.path);
        EXPECT_EQ(c.storedAfter, StoredWavePath());
    }
}

TEST_F(AlarmTest, AsynchronousAlarmReturnsAtOnceAndStops)
{
    for (const std::optional<std::string>& stored : {std::optional<std::string>(), std::optional(tone_)}) {
        SCOPED_TRACE(stored.value_or("built in"));
        StoreWavePath(stored);
        const auto started = Clock::now();
        ASSERT_TRUE(PlayAlarm(AlarmMode::Asynchronous));
        // The bound lies below the 400ms of the tone, so a call that waited for the sound to end
        // would fail here.
        EXPECT_LT(Clock::now() - started, 300ms);
        EXPECT_TRUE(sound::IsSoundPlaying());
        StopAlarm();
        EXPECT_FALSE(sound::IsSoundPlaying());
    }
}

TEST_F(AlarmTest, SynchronousAlarmPlaysTheWholeSound)
{
    const struct {
        const char* name;
        std::string stored;
        Clock::duration length;
    } kCases[] = {
        {"a chosen file", tone_, 400ms},
        {"the built-in sound in place of a file that is gone", dir_.File("gone.wav"), 2800ms},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StoreWavePath(c.stored);
        const auto started = Clock::now();
        ASSERT_TRUE(PlayAlarm(AlarmMode::Synchronous));
        // The 50ms are slack for timing: the tone must take at least 350ms and the built-in sound
        // at least 2750ms.
        EXPECT_GE(Clock::now() - started, c.length - 50ms);
        EXPECT_FALSE(sound::IsSoundPlaying());
    }
}

TEST_F(AlarmTest, AChosenFileThatIsNoSoundPlaysNothing)
{
    const std::string text = dir_.File("notes.wav");
    // The path is stored before the file exists, which does no harm because nothing reads the
    // setting until PlayAlarm below. The file is closed by then, so its text is on disk.
    ASSERT_TRUE(SettingsKey().WriteString(settings::kWavePath, text));
    { std::ofstream(text) << "not a sound"; }
    for (AlarmMode mode : {AlarmMode::Asynchronous, AlarmMode::Synchronous}) {
        EXPECT_FALSE(PlayAlarm(mode));
        EXPECT_FALSE(sound::IsSoundPlaying());
    }
    EXPECT_EQ(text, StoredWavePath()) << "the file exists, so the choice stays";
}

}  // namespace
}  // namespace harvexa
