/*
 * Tests the generator of predictable test data and the check that compares a file with it. The
 * bytes depend on their offset alone, so a piece can be made without the bytes before it and a
 * damaged or shifted transfer shows up. The failure cases write a good file, spoil one byte or
 * expect another length, and then look for the offset or sizes in the message.
 */
#include "tests/support/peers/pattern_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

using testing::HasSubstr;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PatternFile, FileAcrossChunksHoldsThePatternBytes) {
    TempDir dir;
    // 2097157 bytes, 5 more than 2 MiB, so the file does not end on a round boundary.
    const std::uint64_t size = (2 << 20) + 5;
    WritePatternFile(dir.File("a.bin"), size);
    EXPECT_EQ(PatternBytes(0, size), ReadAll(dir.File("a.bin")));
    EXPECT_TRUE(FileHoldsPattern(dir.File("a.bin"), size));
}

TEST(PatternFile, PieceAtAnOffsetIsThatPartOfTheWhole) {
    const std::string whole = PatternBytes(0, 300);
    for (std::uint64_t offset : {1, 7, 8, 9, 123}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(whole.substr(offset, 100), PatternBytes(offset, 100));
        // The cast is needed because char may be signed: a byte above 127 would otherwise compare
        // as a negative number.
        EXPECT_EQ(static_cast<std::uint8_t>(whole[offset]), PatternByte(offset));
    }
}

TEST(PatternFile, ShiftedPatternNeverMatches) {
    const std::string base = PatternBytes(0, 4096);
    // If a shifted window equalled the first one, data displaced by that many bytes would pass as
    // correct.
    for (std::uint64_t shift = 1; shift <= 4096; ++shift)
        if (PatternBytes(shift, 4096) == base) ADD_FAILURE() << "pattern repeats after " << shift << " bytes";
}

TEST(FileHoldsPattern, FailureNamesWhatDiffers) {
    struct Case {
        const char* name;
        std::uint64_t written;
        std::uint64_t flipped_offset;  // written + 1 for none
        std::uint64_t expected;
        const char* message;
    };
    const Case kCases[] = {
        {"byte changed in the second chunk", 3 << 20, (1 << 20) + 77, 3 << 20, "at offset 1048653"},
        {"first byte changed", 10, 0, 10, "at offset 0"},
        {"file too short", 999, 1000, 1000, "has 999 bytes, expected 1000"},
        {"file too long", 1001, 1002, 1000, "has 1001 bytes, expected 1000"},
    };
    TempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.path() / "file.bin";
        WritePatternFile(path, c.written);
        // The wrong-length cases set the offset to written + 1, such as 1000 for 999 bytes, and so
        // skip the flip.
        if (c.flipped_offset < c.written) {
            // Opening for both in and out keeps the content; out alone would truncate the file.
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(c.flipped_offset));
            // Flipping the lowest bit gives a different byte whatever the pattern holds there. In
            // the first case that is offset 1048576 + 77 = 1048653, the number the message must
            // name.
            file.put(static_cast<char>(PatternByte(c.flipped_offset) ^ 0x01));
        }
        const auto result = FileHoldsPattern(path, c.expected);
        EXPECT_FALSE(result);
        EXPECT_THAT(result.message(), HasSubstr(c.message));
    }
}

TEST(FileHoldsPattern, MissingFileFails) {
    TempDir dir;
    // With 0 expected bytes, a missing file must still not pass for an empty one.
    EXPECT_FALSE(FileHoldsPattern(dir.File("missing.bin"), 0));
}

}  // namespace
}  // namespace harvexa::test
