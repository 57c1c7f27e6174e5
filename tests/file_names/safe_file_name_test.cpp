/*
 * Checks how a name taken from a URL is made to fit as one directory entry. SafeFileName works on
 * a bare name, and SafeLocalPath makes the same replacements in the last part of a full path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shared/file_names/file_name_from_url.h"
#include "shared/file_names/safe_file_name.h"

namespace harvexa {
namespace {

TEST(SafeFileNameTest, ReplacesWhatCannotBePartOfOneName) {
    using namespace std::string_literals;
    struct Case { const char* name; std::string in; std::string out; };
    // One underscore stands for each replaced character, so the length is kept. Dots are replaced
    // only when "." or ".." is the whole name, since just those two have a meaning to the file
    // system.
    const Case kCases[] = {
        {"ordinary name kept", "report [0007].pdf", "report [0007].pdf"},
        {"every unsafe character", "a/b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"NUL byte", "a\0b"s, "a_b"},
        {"current folder", ".", "_"},
        {"parent folder", "..", "__"},
        {"more dots are a name", "...", "..."},
        {"dot names inside are kept", "..a", "..a"},
        {"backslash is an ordinary character", "a\\..\\b", "a\\..\\b"},
        {"empty stays empty", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.out, SafeFileName(c.in));
    }
}

TEST(SafeLocalPathTest, ChangesOnlyTheFileNamePart) {
    struct Case { const char* in; const char* out; };
    // The last slash divides the path: odd*folder? keeps its characters while b<c>.zip becomes
    // b_c_.zip. With nothing after that slash the path comes back unchanged.
    const Case kCases[] = {
        {"/home/a/Downloads/a.zip?x=1", "/home/a/Downloads/a.zip_x=1"},
        {"/home/a/odd*folder?/b<c>.zip", "/home/a/odd*folder?/b_c_.zip"},
        {"/home/a/Downloads/..", "/home/a/Downloads/__"},
        {"/home/a/Downloads/", "/home/a/Downloads/"},
        {"no folder?", "no folder_"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.out, SafeLocalPath(c.in));
    }
}

// The picker joins the destination folder and FileNameFromUrl; after the job's replacement
// the path must be one entry directly inside that folder, whatever the URL holds.
TEST(SafeLocalPathTest, HostileUrlsStayInsideTheDestinationFolder) {
    // The final slash is needed because folder and name are simply concatenated, and the length of
    // this string marks where the name starts in the result.
    const std::string folder = "/home/a/Downloads/";
    const char* const kUrls[] = {
        "http://x/..%2F..%2Fetc%2Fpasswd",
        "http://x/..",
        "http://x/%2E%2E",
        "http://x/.",
        "http://x/%2e",
        "http://x/a%2F..",
        "http://x/%00",
        "http://x/%00..",
        "http://x/..%00",
        "http://x/?/../../etc/passwd",
        "http://x/%2F",
    };
    for (const char* url : kUrls) {
        SCOPED_TRACE(url);
        const std::string path = SafeLocalPath(folder + FileNameFromUrl(url));
        const std::string name = path.substr(folder.size());
        // The checks on the name mean nothing if the folder in front of it has changed, so a
        // mismatch here ends the test.
        ASSERT_EQ(folder, path.substr(0, folder.size()));
        EXPECT_EQ(std::string::npos, name.find('/'));
        EXPECT_EQ(std::string::npos, name.find('\0'));
        EXPECT_NE(".", name);
        EXPECT_NE("..", name);
        // Normalizing resolves dot segments, so a name that still climbed out would leave a
        // different folder here. An empty name, as from %2F, also passes.
        EXPECT_EQ(std::filesystem::path(folder).lexically_normal(),
                  std::filesystem::path(path).lexically_normal().remove_filename());
    }
}

}  // namespace
}  // namespace harvexa
