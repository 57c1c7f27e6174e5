/*
 * Checks the wave reader from both entrances: ReadWaveFile and ReadWaveMemory have to give equal
 * samples for the same bytes, and input that is no sound has to give an empty result.
 */
#include "platform/sound/wave_clip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/sound/test_wave_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::sound {
namespace {

TEST(WaveClip, FileAndMemoryReadTheSameSamples)
{
    test::TempDir dir;
    const std::string path = dir.File("tone.wav");
    ASSERT_TRUE(test::WriteToneWaveFile(path, 0.25, 8000));
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator passes raw bytes without skipping white space, which would damage the
    // samples. The extra parentheses keep the line from being read as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const auto fromFile = ReadWaveFile(path);
    const auto fromMemory = ReadWaveMemory(bytes);
    ASSERT_TRUE(fromFile);
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(8000, fromFile->sampleRate);
    EXPECT_EQ(1, fromFile->channels);
    // 0.25 s at 8000 Hz.
    EXPECT_EQ(2000u, fromFile->Frames());
    EXPECT_EQ(fromFile->samples, fromMemory->samples);
}

TEST(WaveClip, WhatIsNoSoundIsNotRead)
{
    test::TempDir dir;
    // Both streams are temporaries, closed at the end of their lines, so the files are on disk
    // before they are read. The text begins with RIFF to show that the first four bytes are not
    // enough.
    std::ofstream(dir.File("text.wav")) << "RIFF but not really a wave file";
    std::ofstream(dir.File("empty.wav"));
    const struct {
        const char* name;
        std::string path;
    } kCases[] = {
        {"missing file", dir.File("missing.wav")},
        {"text file", dir.File("text.wav")},
        {"empty file", dir.File("empty.wav")},
        {"folder", dir.path().string()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadWaveFile(c.path));
    }
    // A header cut off after six bytes, inside the length field that follows RIFF.
    const std::uint8_t text[] = {'R', 'I', 'F', 'F', 0, 0};
    EXPECT_FALSE(ReadWaveMemory(text));
    EXPECT_FALSE(ReadWaveMemory({}));
}

}  // namespace
}  // namespace harvexa::sound
