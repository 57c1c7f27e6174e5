/*
 * Checks how a typed destination is accepted, completed with a slash and joined with the file name
 * from a URL.
 */
#include "main_program/folders/destination_folder.h"

#include <gtest/gtest.h>

namespace harvexa {
namespace {

TEST(DestinationFolder, OnlyAbsolutePathsAreLegal)
{
    struct Case { const char* destination; bool legal; };
    // The first character decides every row: a leading slash is legal, and anything else, a blank
    // or an empty text included, is not.
    const Case kCases[] = {
        {"/", true},
        {"/home/a/Downloads/", true},
        {"/home/a/Downloads", true},       // the final '/' is added later
        {"//server/share", true},          // still an absolute path here
        {"", false},
        {"a", false},
        {"Downloads/", false},
        {"~/Downloads", false},            // no shell expands it
        {" /home/a", false},               // taken as typed
        {"C:", false},
        {"D:\\Downloads", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.destination);
        EXPECT_EQ(c.legal, IsLegalDestination(c.destination));
    }
}

TEST(DestinationFolder, LocalPathJoinsFolderAndFileName)
{
    struct Case { const char* destination; const char* url; const char* path; };
    // The name is decoded but otherwise left alone, so the question mark in get.exe?id=3 is still
    // there after the join. A URL that ends in a slash leaves just the folder.
    const Case kCases[] = {
        {"/data", "http://site/dir/a.zip", "/data/a.zip"},
        {"/data/", "http://site/dir/a.zip", "/data/a.zip"},
        {"/", "http://site/a.zip", "/a.zip"},
        {"/data/", "http://site/my%20file.pdf", "/data/my file.pdf"},
        {"/data/", "http://site/get.exe?id=3", "/data/get.exe?id=3"},
        {"/data/", "http://site/dir/", "/data/"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.destination) + " " + c.url);
        EXPECT_EQ(c.path, LocalPathInDestination(c.destination, c.url));
    }
}

TEST(DestinationFolder, FinalSlashIsAddedOnce)
{
    EXPECT_EQ("/a/", WithFinalSlash("/a"));
    EXPECT_EQ("/a/", WithFinalSlash("/a/"));
    // Empty stays empty, since a slash added here would turn a missing destination into the root
    // folder.
    EXPECT_EQ("", WithFinalSlash(""));
}

}  // namespace
}  // namespace harvexa
