/*
 * Checks how text gets into and out of the fixed-size fields of the shared blocks: cut at a whole
 * UTF-8 character, padded with zeros and read back without running past the field. The tests for
 * copying and overwriting also look at the bytes after the text, where remains of an older one
 * would show.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shared/channels/blocks.h"
#include "shared/channels/field_text.h"

namespace harvexa {
namespace {

// One row of the table below; the name appears in the trace when the row fails.
struct CutCase {
    const char* name;
    std::string text;
    std::size_t max_bytes;
    std::string kept;
};

TEST(CutAtCharBoundary, NeverEndsInsideACharacter) {
    const std::string euro = "\xE2\x82\xAC";      // 3 bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // 4 bytes
    const CutCase kCases[] = {
        {"fits", "abc", 3, "abc"},
        {"ascii", "abcdef", 4, "abcd"},
        {"two-byte char whole", "ab\xC3\xA9", 4, "ab\xC3\xA9"},
        {"two-byte char cut", "abc\xC3\xA9", 4, "abc"},
        {"three-byte char cut after lead", "a" + euro, 2, "a"},
        {"three-byte char cut inside", "a" + euro, 3, "a"},
        {"three-byte char kept before next", euro + euro, 3, euro},
        {"four-byte char cut", "a" + clef, 4, "a"},
        {"only a cut char", clef, 3, ""},
        {"not utf-8: cut at the limit", std::string(6, '\x80'), 4, std::string(4, '\x80')},
        {"zero", "abc", 0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kept, CutAtCharBoundary(c.text, c.max_bytes));
    }
}

TEST(CopyToField, CutsLongTextsAndTellsWhetherItFitted) {
    ProgressBlock report{};
    // The longest text that fits: 255 bytes and the terminator fill the 256 of the field.
    const std::string fits(255, 'a');
    EXPECT_TRUE(FitsField(fits, sizeof report.StatusLine));
    EXPECT_TRUE(CopyToField(report.StatusLine, fits));
    EXPECT_EQ(fits, ReadField(report.StatusLine));

    const std::string too_long = std::string(254, 'a') + "\xC3\xA9";  // 256 bytes, the last char across the limit
    EXPECT_FALSE(FitsField(too_long, sizeof report.StatusLine));
    EXPECT_FALSE(CopyToField(report.StatusLine, too_long));
    // A cut at 255 would keep the first byte of the two-byte character, so the text ends at 254
    // and the last two bytes are both zero.
    EXPECT_EQ(std::string(254, 'a'), ReadField(report.StatusLine));
    EXPECT_EQ('\0', report.StatusLine[254]);
    EXPECT_EQ('\0', report.StatusLine[255]);
}

TEST(CopyToField, ShorterTextLeavesNothingOfTheOldOne) {
    LinkHandoffBlock link{};
    CopyToField(link.LinkUrl, "http://site/a-long-name.zip");
    CopyToField(link.LinkUrl, "http://site/b.zip");
    EXPECT_EQ("http://site/b.zip", ReadField(link.LinkUrl));
    // 17 is the length of the second address, so the check covers all bytes from its end to the
    // end of the field.
    for (std::size_t i = 17; i < sizeof link.LinkUrl; ++i) ASSERT_EQ('\0', link.LinkUrl[i]) << i;
}

TEST(OverwriteField, EachTextLeavesTheFieldAsTheTextAndZeros) {
    char field[8]{};
    const std::string kTexts[] = {"abcdef", "ab", "abcde", "", "abcdefghij", "x"};
    // Each call returns the length it wrote and the next one takes it as the length of the old
    // text. The texts shrink and grow in turn; "abcdefghij" is kept as "abcdefg", leaving one byte
    // for the terminator.
    std::size_t used = 0;
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(text);
        const std::string kept(CutAtCharBoundary(text, sizeof field - 1));
        used = OverwriteField(field, text, used);
        EXPECT_EQ(kept.size(), used);
        EXPECT_EQ(kept, ReadField(field));
        for (std::size_t i = kept.size(); i < sizeof field; ++i) ASSERT_EQ('\0', field[i]) << i;
    }
}

// The field is full and has no terminator, so the array's size alone must end the text.
TEST(ReadField, StopsAtTheFieldEvenWithoutNul) {
    char field[8];
    std::memset(field, 'x', sizeof field);
    EXPECT_EQ(std::string(8, 'x'), ReadField(field));
}

}  // namespace
}  // namespace harvexa
