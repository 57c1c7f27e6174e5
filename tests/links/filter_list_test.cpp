/*
 * Tests the matching of one file name against a filter list, with no URL or stored setting
 * involved, and then how the two default lists relate.
 */
#include <gtest/gtest.h>

#include "shared/links/file_type_filter.h"

namespace harvexa {
namespace {

struct ListCase {
    const char* what;
    const char* list;
    const char* name;
    bool matches;
};

// An entry without a dot stands for an extension, so "zip" matches as "*.zip" would and "*" needs
// a dot in the name. An entry with a dot is a pattern for the whole name: "tar.gz" matches just
// that name, and "*.tar.gz" is needed for "x.tar.gz". Blanks before an entry are dropped but those
// after it count, and an empty name matches nothing, not even "*".
TEST(MatchFilterList, EntryForms) {
    const ListCase kCases[] = {
        {"bare extension", "zip;", "a.zip", true},
        {"bare extension, two dots", "zip;", "b.c.zip", true},
        {"bare extension needs the dot", "zip;", "azip", false},
        {"entry with a dot is used unchanged", "tar.gz;", "tar.gz", true},
        {"entry with a dot is the whole name", "tar.gz;", "x.tar.gz", false},
        {"star with extension", "*.tar.gz;", "x.tar.gz", true},
        {"question mark", "a?c.*;", "abc.txt", true},
        {"question mark is one character", "a?c.*;", "abbc.txt", false},
        {"lone star wants a dot", "*;", "a.b", true},
        {"lone star, no dot", "*;", "ab", false},
        {"empty entries are skipped", ";;zip;", "a.zip", true},
        {"leading blank and tab ignored", " \tzip;", "a.zip", true},
        {"trailing blank is kept", "zip ;", "a.zip", false},
        {"later entry matches", "gif; jpg; zip;", "a.zip", true},
        {"no entry matches", "gif; jpg;", "a.zip", false},
        {"empty list", "", "a.zip", false},
        {"empty name", "zip; *;", "", false},
        {"final entry without ';'", "gif;zip", "a.zip", true},
        {"final entry with a leading blank", "gif; zip", "a.zip", true},
        {"only a final entry", "zip", "a.zip", true},
        {"final blank entry", "gif; ", "a.gif", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.matches, MatchFilterList(c.name, c.list));
    }
}

TEST(MatchFilterList, DefaultListsDifferOnlyInWmv) {
    EXPECT_TRUE(MatchFilterList("clip.wmv", kBrowserModuleDefaultFilter));
    EXPECT_FALSE(MatchFilterList("clip.wmv", kMainProgramDefaultFilter));
    // Building a std::string on the left makes this compare the text rather than two pointers. A
    // type added to one default list must be added to the other too.
    EXPECT_EQ(std::string(kMainProgramDefaultFilter) + " wmv;", kBrowserModuleDefaultFilter);
}

}  // namespace
}  // namespace harvexa
