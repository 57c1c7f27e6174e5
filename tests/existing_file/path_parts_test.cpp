/*
 * Checks that CPathParts cuts a path after its last slash and then at the last dot of what
 * follows; the three pieces joined in order give the path back.
 */
#include <gtest/gtest.h>

#include "main_program/engine/existing_file/path_parts.h"

namespace harvexa {
namespace {

TEST(CPathPartsTest, SplitsFolderNameAndExtension) {
    struct Case { const char* path; const char* folder; const char* name; const char* extension; };
    // The dot is looked for only after the last slash, so /home/a.b/README has no extension. A
    // leading dot counts as well: .profile is all extension with an empty name.
    const Case kCases[] = {
        {"/home/a/report.pdf", "/home/a/", "report", ".pdf"},
        {"/home/a/archive.tar.gz", "/home/a/", "archive.tar", ".gz"},
        {"/home/a/README", "/home/a/", "README", ""},
        {"/home/a/.profile", "/home/a/", "", ".profile"},
        {"/home/a/name.", "/home/a/", "name", "."},
        {"/home/a.b/README", "/home/a.b/", "README", ""},
        {"/home/a/", "/home/a/", "", ""},
        {"/x", "/", "x", ""},
        {"report.pdf", "", "report", ".pdf"},
        {"/home/a/a.zip_x=1.5", "/home/a/", "a.zip_x=1", ".5"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        const CPathParts parts(c.path);
        EXPECT_EQ(c.folder, parts.folder());
        EXPECT_EQ(c.name, parts.name());
        EXPECT_EQ(c.extension, parts.extension());
    }
}

}  // namespace
}  // namespace harvexa
