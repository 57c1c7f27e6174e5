/*
 * Plays waves through the sound functions and checks how they act on each other: an asynchronous
 * start returns at once, a synchronous one when the sound has ended, StopSound ends both kinds,
 * and a new sound replaces the one playing. The playing state is shared by the whole process,
 * across threads and tests, so the tests watch it through IsSoundPlaying with time limits and the
 * fixture stops the sound after each test.
 */
#include "platform/sound/play_sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "platform/sound/built_in_alarm.h"
#include "tests/sound/test_wave_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::sound {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The tests play on ALSA's "null" device (set by the test's environment).
class PlaySoundTest : public testing::Test {
protected:
    // Runs before dir_ is destroyed, so a sound is stopped before its file is deleted.
    void TearDown() override { StopSound(); }

    // Numbers the files tone1.wav, tone2.wav and so on, so that a second tone in a test does not
    // overwrite one still playing.
    std::string ToneFile(double seconds)
    {
        const std::string path = dir_.File("tone" + std::to_string(++files_) + ".wav");
        EXPECT_TRUE(test::WriteToneWaveFile(path, seconds));
        return path;
    }

    test::TempDir dir_;
    int files_ = 0;
};

// Polls every 10 ms and gives false if the sound still plays after the limit; true at once when
// nothing is playing.
bool EndsWithin(std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (IsSoundPlaying()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST_F(PlaySoundTest, AsynchronousSoundPlaysUntilStopped)
{
    const auto started = Clock::now();
    ASSERT_TRUE(PlayWaveMemory(BuiltInAlarmWave(), PlayMode::Asynchronous));
    EXPECT_LT(Clock::now() - started, 2s) << "returns at once";
    EXPECT_TRUE(IsSoundPlaying());
    StopSound();
    // Checked without polling: the stop has to be complete when StopSound returns.
    EXPECT_FALSE(IsSoundPlaying());
}

TEST_F(PlaySoundTest, AsynchronousSoundEndsByItself)
{
    ASSERT_TRUE(PlayWaveFile(ToneFile(0.3), PlayMode::Asynchronous));
    EXPECT_TRUE(IsSoundPlaying());
    EXPECT_TRUE(EndsWithin(5s));
}

TEST_F(PlaySoundTest, SynchronousSoundReturnsWhenItHasEnded)
{
    // Written before the clock starts, so that only the playing is timed. The check below allows
    // 50 ms less than the 0.5 s of the tone.
    const std::string path = ToneFile(0.5);
    const auto started = Clock::now();
    ASSERT_TRUE(PlayWaveFile(path, PlayMode::Synchronous));
    EXPECT_GE(Clock::now() - started, 450ms);
    EXPECT_FALSE(IsSoundPlaying());
}

TEST_F(PlaySoundTest, StopEndsASynchronousSoundOfAnotherThread)
{
    const std::string path = ToneFile(60);
    auto playing = std::async(std::launch::async, [&] { return PlayWaveFile(path, PlayMode::Synchronous); });
    // StopSound has to find the sound playing; called too early it would have nothing to stop and
    // the minute would run out.
    const auto deadline = Clock::now() + 10s;
    while (!IsSoundPlaying() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(IsSoundPlaying());
    StopSound();
    ASSERT_EQ(std::future_status::ready, playing.wait_for(10s)) << "the minute-long sound was stopped";
    // Being stopped is no failure: the result is true because the sound had started.
    EXPECT_TRUE(playing.get());
}

TEST_F(PlaySoundTest, ANewSoundReplacesThePlayingOne)
{
    const std::string longSound = ToneFile(60);
    auto first = std::async(std::launch::async, [&] { return PlayWaveFile(longSound, PlayMode::Synchronous); });
    const auto deadline = Clock::now() + 10s;
    while (!IsSoundPlaying() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(PlayWaveFile(ToneFile(0.2), PlayMode::Asynchronous));
    ASSERT_EQ(std::future_status::ready, first.wait_for(10s));
    // The 0.2 s tone fits easily into 5 s, while the 60 s one would still be playing.
    EXPECT_TRUE(EndsWithin(5s)) << "only the short sound was left playing";
}

TEST_F(PlaySoundTest, WhatIsNoSoundCannotStart)
{
    EXPECT_FALSE(PlayWaveFile(dir_.File("missing.wav"), PlayMode::Asynchronous));
    EXPECT_FALSE(PlayWaveFile(dir_.File("missing.wav"), PlayMode::Synchronous));
    EXPECT_FALSE(IsSoundPlaying());
}

TEST_F(PlaySoundTest, WithoutADeviceNothingCanStart)
{
    const std::string path = ToneFile(0.2);
    // The variable holds for the whole process, so it is put back to "null" at the end for the
    // tests that follow. The checks between are EXPECTs, which do not leave the test early and
    // skip that.
    setenv("HARVEXA_AUDIO_DEVICE", "harvexa_no_such_device", 1);
    for (PlayMode mode : {PlayMode::Asynchronous, PlayMode::Synchronous}) {
        SCOPED_TRACE(mode == PlayMode::Asynchronous ? "asynchronous" : "synchronous");
        EXPECT_FALSE(PlayWaveMemory(BuiltInAlarmWave(), mode));
        EXPECT_FALSE(PlayWaveFile(path, mode));
        EXPECT_FALSE(IsSoundPlaying());
    }
    setenv("HARVEXA_AUDIO_DEVICE", "null", 1);
}

}  // namespace
}  // namespace harvexa::sound
