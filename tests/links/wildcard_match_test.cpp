/*
 * Runs a table of pattern and text pairs through WildcardMatch, where '*' stands for a run of
 * characters, even an empty one, and '?' for exactly one.
 */
#include <gtest/gtest.h>

#include "shared/links/wildcard_match.h"

namespace harvexa {
namespace {

struct GlobCase {
    const char* pattern;
    const char* text;
    bool matches;
};

// Both strings have to be used up: "a*b" accepts "axxb" but refuses "axxbc", whose last character
// is left over.
TEST(WildcardMatch, MatchesTheWholeText) {
    const GlobCase kCases[] = {
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"**", "abc", true},
        {"?", "", false},
        {"?", "x", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a*b", "ab", true},
        {"a*b", "axxb", true},
        {"a*b", "axxbc", false},
        {"*.zip", "a.zip", true},
        {"*.zip", "b.c.zip", true},
        {"*.zip", "a.zip.x", false},
        {"*.zip", "zip", false},
        {"*ab", "aab", true},             // needs a retry after the star
        {"*a*b*c", "xaybzc", true},
        {"a*a*a*b", "aaaaaaaaaaaaaaaa", false},
        {"*x", "xxxx", true},
        {"a", "A", false},                // no case folding of its own
        {"tar.gz", "x.tar.gz", false},
    };
    for (const auto& c : kCases) {
        // The trace names the pair, since a failed expectation would otherwise show just the two
        // booleans.
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "'");
        EXPECT_EQ(c.matches, WildcardMatch(c.pattern, c.text));
    }
}

}  // namespace
}  // namespace harvexa
