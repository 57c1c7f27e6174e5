/*
 * Pins how a bracketed number is written into a file name, how it is read back, and how a stored
 * integer picks its side of the name. Writing and reading are not exact inverses: NumberedPath
 * pads to four digits but grows for larger numbers, while NumberTagOf accepts four digits and
 * nothing longer or shorter. A file numbered 10000 therefore carries a tag that reads back as no
 * number.
 */
#include <gtest/gtest.h>

#include <optional>

#include "main_program/engine/existing_file/number_tag.h"

namespace harvexa {
namespace {

TEST(NumberPlacementTest, OnlyZeroPutsTheNumberInFront) {
    // Zero alone selects InFront. Both 1 and the largest 32-bit value give Behind, so the integer
    // counts as a flag that is zero or non-zero.
    EXPECT_EQ(NumberPlacement::InFront, NumberPlacementFromAddPrefix(0));
    EXPECT_EQ(NumberPlacement::Behind, NumberPlacementFromAddPrefix(1));
    EXPECT_EQ(NumberPlacement::Behind, NumberPlacementFromAddPrefix(0xFFFFFFFFu));
}

TEST(NumberedPathTest, FormsBothPlacements) {
    struct Case { const char* path; int number; NumberPlacement placement; const char* numbered; };
    // Behind puts the tag before the last dot, so archive.tar.gz becomes "archive.tar [0012].gz";
    // without an extension the tag ends the name.
    const Case kCases[] = {
        {"/d/report.pdf", 7, NumberPlacement::InFront, "/d/[0007] report.pdf"},
        {"/d/report.pdf", 7, NumberPlacement::Behind, "/d/report [0007].pdf"},
        {"/d/archive.tar.gz", 12, NumberPlacement::Behind, "/d/archive.tar [0012].gz"},
        {"/d/README", 1, NumberPlacement::Behind, "/d/README [0001]"},
        {"/d/README", 1, NumberPlacement::InFront, "/d/[0001] README"},
        {"/d/.profile", 3, NumberPlacement::InFront, "/d/[0003] .profile"},
        {"/d/report.pdf", 9999, NumberPlacement::InFront, "/d/[9999] report.pdf"},
        {"/d/report.pdf", 10000, NumberPlacement::InFront, "/d/[10000] report.pdf"},
        {"/d/report.pdf", 123456, NumberPlacement::Behind, "/d/report [123456].pdf"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.numbered);
        EXPECT_EQ(c.numbered, NumberedPath(CPathParts(c.path), c.number, c.placement));
    }
}

TEST(NumberTagOfTest, ReadsOnlyFourDigitTagsInTheirPlace) {
    constexpr auto kFront = NumberPlacement::InFront;
    constexpr auto kBehind = NumberPlacement::Behind;
    struct Case { const char* file_name; NumberPlacement placement; std::optional<int> number; };
    // The blank between tag and name is part of the format: "[0003]a.zip" has no tag, while
    // "[0003] " gives 3. The optional keeps tag 0 apart from no tag at all.
    const Case kCases[] = {
        {"[0003] a.zip", kFront, 3},
        {"[0010] b.pdf", kFront, 10},
        {"[9999] x", kFront, 9999},
        {"[0000] x", kFront, 0},
        {"[0003] .zip", kFront, 3},
        {"[0003] a.zip", kBehind, std::nullopt},
        {"c [0001].txt", kBehind, 1},
        {"c [0042]", kBehind, 42},
        {" [0042].txt", kBehind, 42},
        {"c [0001].txt", kFront, std::nullopt},
        {"[0003]a.zip", kFront, std::nullopt},
        {"c[0001].txt", kBehind, std::nullopt},
        {"[003] a.zip", kFront, std::nullopt},
        {"[00a3] a.zip", kFront, std::nullopt},
        {"(0003) a.zip", kFront, std::nullopt},
        {"[10000] a.zip", kFront, std::nullopt},
        {"a [10000].zip", kBehind, std::nullopt},
        {"[99999999999999999999] a", kFront, std::nullopt},
        {"a [99999999999999999999]", kBehind, std::nullopt},
        {"[0003] ", kFront, 3},
        {"[0003]", kFront, std::nullopt},
        {"c [0001].tar.gz", kBehind, std::nullopt},
        {"c [0001].txt.", kBehind, std::nullopt},
        {"", kFront, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file_name);
        EXPECT_EQ(c.number, NumberTagOf(c.file_name, c.placement));
    }
}

}  // namespace
}  // namespace harvexa
