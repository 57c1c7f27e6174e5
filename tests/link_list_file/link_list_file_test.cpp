/*
 * Pins the format of exported link lists and how leniently they are read back. Writing is checked
 * byte for byte, because line ends and the separator between exports are part of the format.
 * Reading is checked mostly on strings in memory, with files used where opening or the round trip
 * matters. The two sides depend on each other: the empty line that an append adds must be one that
 * the reader skips.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/link_list_file/link_list_file.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa {
namespace {

using Urls = std::vector<std::string>;

// Feeds bytes through a string stream, so cases can hold zero bytes and odd line ends without
// touching the disk.
Urls Read(const std::string& bytes) {
    std::istringstream file(bytes);
    return ReadLinkListFile(file);
}

// Every URL ends with CR LF, the last one included, and the blank in "c d.pdf" is written as it
// is, not percent-encoded.
TEST(AppendLinkListFile, NewFileGetsOneLinePerUrl) {
    test::TempDir temp;
    const std::string path = temp.File("links.txt");
    const auto result = AppendLinkListFile(path, {"http://example.invalid/a.zip", "http://example.invalid/b.zip",
                                                  "https://example.invalid/c d.pdf"});
    ASSERT_TRUE(result.written) << result.file_error;
    EXPECT_EQ("http://example.invalid/a.zip\r\nhttp://example.invalid/b.zip\r\nhttps://example.invalid/c d.pdf\r\n",
              test::ReadTextFile(path));
}

// The second export writes CR LF before its first URL. As the first export already ended its last
// line, that shows as one empty line, and reading gives three URLs with no gap.
TEST(AppendLinkListFile, SecondExportAppendsAfterOneEmptyLineAndReadsBack) {
    test::TempDir temp;
    const std::string path = temp.File("links.txt");
    ASSERT_TRUE(AppendLinkListFile(path, {"http://example.invalid/a.zip", "http://example.invalid/b.zip"}).written);
    ASSERT_TRUE(AppendLinkListFile(path, {"http://example.invalid/c.pdf"}).written);

    EXPECT_EQ("http://example.invalid/a.zip\r\nhttp://example.invalid/b.zip\r\n\r\nhttp://example.invalid/c.pdf\r\n",
              test::ReadTextFile(path));
    const auto read = ReadLinkListFileAt(path);
    ASSERT_TRUE(read.opened);
    EXPECT_EQ((Urls{"http://example.invalid/a.zip", "http://example.invalid/b.zip", "http://example.invalid/c.pdf"}),
              read.urls);
}

// The separator depends on the file being there, not on its size, so a file of zero bytes still
// starts with CR LF.
TEST(AppendLinkListFile, ExistingEmptyFileStillGetsTheSeparator) {
    test::TempDir temp;
    const std::string path = temp.File("links.txt");
    std::ofstream(path).close();
    ASSERT_TRUE(AppendLinkListFile(path, {"http://example.invalid/a.zip"}).written);
    EXPECT_EQ("\r\nhttp://example.invalid/a.zip\r\n", test::ReadTextFile(path));
}

// A failed open must come back as a message that names the path, with a different wording for each
// cause.
TEST(AppendLinkListFile, UnopenableFileIsReportedAndNothingWritten) {
    test::TempDir temp;
    struct OpenFailure {
        const char* name;
        std::string path;
        std::string message;
    };
    std::filesystem::create_directory(temp.File("folder.txt"));
    const OpenFailure kCases[] = {
        {"missing folder", temp.File("missing/links.txt"), temp.File("missing/links.txt") + " contains an invalid path."},
        {"folder in the way", temp.File("folder.txt"), "Access to " + temp.File("folder.txt") + " was denied."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto result = AppendLinkListFile(c.path, {"http://example.invalid/a.zip"});
        EXPECT_FALSE(result.written);
        EXPECT_EQ(c.message, result.file_error);
    }
    // The export must not create the missing parent folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(temp.File("missing")));
}

// The bytes are a std::string because some cases contain zero bytes, at which a C string would
// end.
struct ReadCase {
    const char* name;
    std::string bytes;
    Urls urls;
};

TEST(ReadLinkListFile, LineEndsAndSkippedLines) {
    const ReadCase kCases[] = {
        {"crlf", "http://s/a.zip\r\nhttp://s/b.zip\r\n", {"http://s/a.zip", "http://s/b.zip"}},
        {"lf", "http://s/a.zip\nhttp://s/b.zip\n", {"http://s/a.zip", "http://s/b.zip"}},
        // a lone CR ends the line and keeps the next character
        {"lone cr", "http://s/a.zip\rhttp://s/b.zip\rhttp://s/c.zip", {"http://s/a.zip", "http://s/b.zip", "http://s/c.zip"}},
        {"cr before crlf", "http://s/a.zip\r\r\nhttp://s/b.zip", {"http://s/a.zip", "http://s/b.zip"}},
        {"mixed", "http://s/a.zip\n\rhttp://s/b.zip\r\n\nhttp://s/c.zip", {"http://s/a.zip", "http://s/b.zip", "http://s/c.zip"}},
        {"no final line end", "http://s/a.zip", {"http://s/a.zip"}},
        {"trimmed", " \t http://s/a.zip \t\v\f\r\n", {"http://s/a.zip"}},
        {"inner blanks kept", "  http://s/my file.zip  \r\n", {"http://s/my file.zip"}},
        {"schemes", "HTTPS://s/a.zip\r\nfile:///home/a/x.zip\r\nftp://s/b.zip\r\nmailto:a@s\r\n", {"HTTPS://s/a.zip", "file:///home/a/x.zip"}},
        {"not urls", "\r\n\r\ns/a.zip\r\nwww.s.com/b.zip\r\nhttp://\r\nhello world\r\nhttp:// s/a.zip\r\n", {}},
        {"control characters", std::string("http://s/a\x01.zip\r\nhttp://s/b.zip\0garbage\r\n", 41), {}},
        {"utf-8 bom", "\xEF\xBB\xBFhttp://s/a.zip\r\n", {"http://s/a.zip"}},
        {"utf-8 text", "http://s/\xC3\xA9t\xC3\xA9.zip\r\n", {"http://s/\xC3\xA9t\xC3\xA9.zip"}},
        {"empty file", "", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.urls, Read(c.bytes));
    }
}

// Widens each character by a zero byte, which is right for ASCII only: 'h' becomes 68 00 in little
// endian and 00 68 in big endian.
std::string Utf16(const std::string& ascii, bool little_endian, bool bom) {
    std::string bytes;
    if (bom) bytes += little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        if (little_endian) {
            bytes += c;
            // Added as a character, since appending the literal "\0" as a C string would add
            // nothing.
            bytes += '\0';
        } else {
            bytes += '\0';
            bytes += c;
        }
    }
    return bytes;
}

TEST(ReadLinkListFile, Utf16TextYieldsNoUrl) {
    const std::string text = "http://s/a.zip\r\nhttp://s/b.zip\r\nhttp://s/c.zip\n";
    const ReadCase kCases[] = {
        {"little endian with bom", Utf16(text, true, true), {}},
        {"big endian with bom", Utf16(text, false, true), {}},
        {"little endian without bom", Utf16(text, true, false), {}},
        {"big endian without bom", Utf16(text, false, false), {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.urls, Read(c.bytes));
    }
}

// The first URL is 100013 bytes, to show that no fixed line buffer cuts it. The 5000 after it end
// in a lone CR when i is divisible by 3 and in LF otherwise, so both ends occur in one file.
TEST(ReadLinkListFile, LongLinesAndManyLinesAreRead) {
    const std::string long_url = "http://s/" + std::string(100000, 'a') + ".zip";
    std::string bytes = long_url + "\r\n";
    Urls expected{long_url};
    for (int i = 0; i < 5000; ++i) {
        const std::string url = "http://s/" + std::to_string(i) + ".zip";
        bytes += url + (i % 3 == 0 ? "\r" : "\n");
        expected.push_back(url);
    }
    EXPECT_EQ(expected, Read(bytes));
}

TEST(ReadLinkListFileAt, MissingFileIsReported) {
    test::TempDir temp;
    const auto read = ReadLinkListFileAt(temp.File("none.txt"));
    EXPECT_FALSE(read.opened);
    EXPECT_EQ(temp.File("none.txt") + " was not found.", read.file_error);
    // A folder has to be refused as well. On Linux a folder can be opened for reading and fails
    // only at the first read, so a successful open alone would not prove that there is a file.
    EXPECT_FALSE(ReadLinkListFileAt(temp.path().string()).opened);
}

}  // namespace
}  // namespace harvexa
