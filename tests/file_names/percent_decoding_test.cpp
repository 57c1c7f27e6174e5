/*
 * Checks PercentDecode on whole, malformed and cut-off escapes; a bad escape still yields a byte
 * and is neither copied nor refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/file_names/percent_decoding.h"

namespace harvexa {
namespace {

TEST(PercentDecodeTest, DecodesEscapesByTheirHexValue) {
    using namespace std::string_literals;
    struct Case { const char* name; std::string text; std::string decoded; };
    // A bad digit and a missing one differ: %4z gives 0x40, which is @, but x%4 ends in 0x04
    // because the lone digit is the whole value.
    const Case kCases[] = {
        {"plain text is copied", "report.pdf", "report.pdf"},
        {"upper-case hex", "%41", "A"},
        {"lower-case hex", "%4a", "J"},
        {"mixed case", "%4A%4a", "JJ"},
        {"blank", "my%20file.zip", "my file.zip"},
        {"encoded slash", "a%2Fb", "a/b"},
        {"high byte", "%C3%A9", "\xC3\xA9"},
        {"escape decoded once only", "%2541", "%41"},
        {"non-hex digits count as 0", "%zz", "\0"s},
        {"non-hex second digit", "%4z", "@"},
        {"one character left", "x%4", "x\x04"},
        {"final percent", "100%", "100\0"s},
        {"empty", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.decoded, PercentDecode(c.text));
    }
}

}  // namespace
}  // namespace harvexa
