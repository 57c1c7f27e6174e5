/*
 * Checks the preview player: Play starts a file or the built-in sound and returns nothing on
 * success or an error text, and Stop ends both the sound and the playing flag. The tests compare
 * the object's own flag with the state of the process-wide sound player, since the two can differ.
 * ReadWavePath and WriteWavePath are checked against the same stored setting.
 */
#include "shared/alarm/wave_preview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sound/play_sound.h"
#include "shared/settings/settings_key.h"
#include "tests/sound/test_wave_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa {
namespace {

using namespace std::chrono_literals;

class WavePreviewTest : public testing::Test {
protected:
    // Short on purpose: one test waits for this tone to end by itself.
    void SetUp() override { ASSERT_TRUE(test::WriteToneWaveFile(tone_, 0.2)); }
    void TearDown() override { preview_.Stop(); }

    test::TempDir dir_;
    const std::string tone_ = dir_.File("tone.wav");
    CWavePreview preview_;
};

TEST_F(WavePreviewTest, PlaysTheBuiltInNameInAnyCaseAndFiles)
{
    // The second spelling plays here, although ChooseAlarmSound treats it as the name of a file.
    for (const std::string& path : {std::string("harvexaalarm.wav"), std::string("HarvexaAlarm.WAV"), tone_}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(std::nullopt, preview_.Play(path));
        EXPECT_TRUE(preview_.IsPlaying());
        EXPECT_TRUE(sound::IsSoundPlaying());
        preview_.Stop();
        EXPECT_FALSE(preview_.IsPlaying());
        EXPECT_FALSE(sound::IsSoundPlaying());
    }
}

TEST_F(WavePreviewTest, AFileThatCannotPlayGivesTheBoxTextAndLeavesTheSetting)
{
    // Stores the same bad path that is played, so a Play that reset the setting, as
    // ChooseAlarmSound does, would show below.
    ASSERT_TRUE(WriteWavePath("/nowhere/alarm.wav"));
    EXPECT_EQ("Error playing wave file: /nowhere/alarm.wav", preview_.Play("/nowhere/alarm.wav"));
    EXPECT_FALSE(preview_.IsPlaying());
    EXPECT_EQ("/nowhere/alarm.wav", ReadWavePath());
}

TEST_F(WavePreviewTest, TheFlagOutlivesASoundThatEndsByItself)
{
    ASSERT_EQ(std::nullopt, preview_.Play(tone_));
    // The tone lasts 0.2 seconds; the deadline keeps a player that never finishes from hanging the
    // test.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (sound::IsSoundPlaying() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(sound::IsSoundPlaying());
    // The flag follows Play and Stop, not the player, so it is still set although the sound has
    // ended.
    EXPECT_TRUE(preview_.IsPlaying());
}

TEST_F(WavePreviewTest, PathPropertyDefaultsToTheBuiltInName)
{
    SettingsKey().DeleteKeyTree();
    EXPECT_EQ("harvexaalarm.wav", ReadWavePath());
    ASSERT_TRUE(WriteWavePath("/home/a/bell.wav"));
    EXPECT_EQ("/home/a/bell.wav", ReadWavePath());
}

}  // namespace
}  // namespace harvexa
