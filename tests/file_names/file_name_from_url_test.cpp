/*
 * Checks that FileNameFromUrl decodes the percent escapes first and then takes what follows the
 * last slash, without cleaning the result: "..", a NUL byte and backslashes come through.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/file_names/file_name_from_url.h"

namespace harvexa {
namespace {

TEST(FileNameFromUrlTest, TakesTheDecodedTextAfterTheLastSlash) {
    using namespace std::string_literals;
    struct Case { const char* url; std::string name; };
    // The order shows in a%2Fb.zip: decoded it holds a slash, so the name is b.zip. Queries are
    // kept, and a slash inside one counts too.
    const Case kCases[] = {
        {"http://site/dir/report.pdf", "report.pdf"},
        {"http://site/a.zip?x=1&y=2", "a.zip?x=1&y=2"},
        {"http://site/get?file=dir/b.zip", "b.zip"},
        {"http://site/dir/", ""},
        {"http://site", "site"},
        {"report.pdf", "report.pdf"},
        {"http://site/my%20report.pdf", "my report.pdf"},
        {"http://site/%41%4a%4A.txt", "AJJ.txt"},
        {"http://site/a%2Fb.zip", "b.zip"},
        {"http://x/..%2F..%2Fetc%2Fpasswd", "passwd"},
        {"http://x/a%2F", ""},
        {"http://x/%2E%2E", ".."},
        {"http://x/a%00b", "a\0b"s},
        {"http://x/a%5C..%5Cb", "a\\..\\b"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.name, FileNameFromUrl(c.url));
    }
}

}  // namespace
}  // namespace harvexa
