/*
 * Checks the built-in alarm in two ways: as a file, whose format libsndfile judges, and as samples
 * read by the program's own ReadWaveMemory. Both tests pin the length: 63488 bytes of 16-bit mono
 * are 31744 samples, about 2.9 s at 11025 Hz.
 */
#include "platform/sound/built_in_alarm.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/sound/wave_clip.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::sound {
namespace {

TEST(BuiltInAlarm, IsAWaveFileOfTheAlarmFormat)
{
    test::TempDir dir;
    const std::string path = dir.File("alarm.wav");
    const auto wave = BuiltInAlarmWave();
    // The stream is a temporary, so the file is closed and complete before sf_open reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));

    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(nullptr, file) << sf_strerror(nullptr);
    sf_close(file);
    EXPECT_EQ(11025, info.samplerate);
    EXPECT_EQ(1, info.channels);
    EXPECT_EQ(SF_FORMAT_WAV | SF_FORMAT_PCM_16, info.format);
    EXPECT_EQ(63488, info.frames * 2);
    EXPECT_EQ(44u + 63488u, wave.size()) << "a plain header and the samples, nothing else";
}

TEST(BuiltInAlarm, IsAudibleAndFadesToSilence)
{
    const auto clip = ReadWaveMemory(BuiltInAlarmWave());
    ASSERT_TRUE(clip);
    ASSERT_EQ(63488u / 2, clip->samples.size());
    // Compares magnitudes so that a negative peak counts too; the int parameters keep std::abs in
    // range even for -32768.
    const auto loudest = std::max_element(clip->samples.begin(), clip->samples.end(),
                                          [](int a, int b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 10000);
    EXPECT_LT(std::abs(*loudest), 32767) << "no clipping";
    EXPECT_EQ(0, clip->samples.back()) << "ends without a click";
}

}  // namespace
}  // namespace harvexa::sound
