/*
 * Checks which URLs pass the file-type filter, given the list stored in the settings or, with none
 * stored, the module's default list. The stored list lives in the current user's registry key and
 * outlasts a single call, so the fixture clears it before each test and the case loop clears it
 * before each case. Each case then stores its own list, if it has one, and asks the filter once.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/links/file_type_filter.h"
#include "shared/settings/registry_key.h"
#include "shared/settings/settings_names.h"

namespace harvexa {
namespace {

constexpr FilterModule kBrowser = FilterModule::BrowserModule;
constexpr FilterModule kMain = FilterModule::MainProgram;

class FileTypeFilter : public testing::Test {
protected:
    void SetUp() override { ClearStored(); }

    static void ClearStored() { RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, settings::kSettingsKeyPath); }
    // ASSERT_TRUE returns from this helper only, so after a failed write the calling test still
    // runs on and may report further failures.
    static void Store(const std::string& list) {
        ASSERT_TRUE(RegistryKey::WriteString(reg::Root::CurrentUser, settings::kSettingsKeyPath, settings::kFilter, list));
    }
};

// No stored value and a stored empty list differ: the first falls back to the module's default,
// the second refuses every URL.
struct FilterCase {
    const char* url;
    std::optional<std::string> stored;  // nullopt: no "Filter" value
    FilterModule module;
    bool passes;
};

// The tested name is what follows the last '/', query and fragment included. So
// "get.php?file=a.zip" passes because it ends in ".zip", while "a.zip?x=1" fails because its
// ending is "zip?x=1".
TEST_F(FileTypeFilter, Cases) {
    const FilterCase kCases[] = {
        {"http://site/a.GIF", std::nullopt, kBrowser, true},            // the name is lower-cased
        {"http://site/get.php?file=a.zip", std::nullopt, kMain, true},  // the query is part of the name
        {"http://site/a.zip?x=1", std::nullopt, kBrowser, false},
        {"http://site/a.zip#top", std::nullopt, kBrowser, false},
        {"http://site/a%2Ezip", std::nullopt, kBrowser, false},         // no percent-decoding
        {"http://site/dir/", std::nullopt, kBrowser, false},            // empty name
        {"a.zip", std::nullopt, kBrowser, false},                       // no '/'
        {"/a.zip", std::nullopt, kBrowser, false},                      // only '/' is the first character
        {"dir/x.zip", std::nullopt, kBrowser, true},
        {"http://site/clip.wmv", std::nullopt, kBrowser, true},
        {"http://site/clip.wmv", std::nullopt, kMain, false},
        {"http://site/doc.pdf", std::nullopt, kMain, true},
        {"http://site/a.zip", "", kBrowser, false},                     // stored empty list refuses all
        {"http://site/a.zip", "", kMain, false},
        {"http://site/setup.exe", "zip;exe", kMain, true},              // final entry without ';'
        {"http://site/setup.exe", "zip; exe", kBrowser, true},          // ... and with a leading blank
        {"http://site/setup.exe", "zip;exe;", kBrowser, true},
        {"http://site/a.gif", "zip;exe", kBrowser, false},              // stored list replaces the default
        {"http://site/clip.wmv", "wmv;", kMain, true},
        {"http://site/a.zip", "ZIP;", kBrowser, true},                  // the list is lower-cased
        {"http://site/a.zip", "gif;\r\nzip;", kBrowser, true},          // CR and LF are dropped
        {"http://site/a.zip", "z\r\nip;", kBrowser, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.url) + " stored " + (c.stored ? "'" + *c.stored + "'" : "none") +
                     (c.module == kBrowser ? " browser module" : " main program"));
        // A case without a list needs the value to be absent; otherwise it would be judged by the
        // list of the case before it.
        ClearStored();
        if (c.stored) Store(*c.stored);
        EXPECT_EQ(c.passes, MatchesFileTypeFilter(c.url, c.module));
    }
}

// Guards against caching: the same URL is refused by the default, passes once "iso;" is stored,
// and is refused again as soon as the list is emptied.
TEST_F(FileTypeFilter, ReadsTheStoredListAtEveryCall) {
    EXPECT_FALSE(MatchesFileTypeFilter("http://site/a.iso", kBrowser));
    Store("iso;");
    EXPECT_TRUE(MatchesFileTypeFilter("http://site/a.iso", kBrowser));
    Store("");
    EXPECT_FALSE(MatchesFileTypeFilter("http://site/a.iso", kBrowser));
}

}  // namespace
}  // namespace harvexa
