/*
 * Checks the request headers at two levels: the functions that build the Referer and the header
 * lines are called directly, then whole requests are read back from the scripted server. The
 * latter also show when a stored referer replaces the synthetic one and how the object's path is
 * encoded.
 */
#include <gtest/gtest.h>

#include "main_program/engine/transfer/request_headers.h"
#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

TEST(SyntheticReferer, IsTheFolderOfTheReferringUrlWithIndexHtml) {
    struct Case {
        const char* url;
        const char* referer;
    };
    // The URL is kept up to its last slash and "index.html" is added. Without a slash nothing of
    // the URL is kept, and the result is "/index.html".
    const Case kCases[] = {
        {"http://site/dir/a.zip", "http://site/dir/index.html"},
        {"http://site/a.zip?x=1/2", "http://site/a.zip?x=1/index.html"},  // the last "/" wherever it is
        {"http://site", "http://index.html"},  // the slash of "//"
        {"no-slash", "/index.html"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.referer, SyntheticReferer(c.url));
    }
}

TEST(RequestHeaderLines, PutsTheRangeFirstAndCutsARefererAtItsLineBreak) {
    // The offset is larger than 32 bits can hold, so a narrowed value would show up in the Range
    // line.
    EXPECT_EQ((std::vector<std::string>{"Range: bytes=5000000000-", "Accept: */*", "User-Agent: Download Harvexa 2.2",
                                        "Referer: http://a/b"}),
              RequestHeaderLines("http://a/b", 5000000000ull));
    // What follows the line break must not become a header line of its own.
    EXPECT_EQ("Referer: http://a/", RequestHeaderLines("http://a/\r\nCookie: x=1", 0).back());
}

TEST_F(TransferTest, SendsTheHeaderBlockWithTheRefererRule) {
    struct Case {
        const char* stored;
        const char* sent;  // nullptr: the synthetic referer
    };
    const Case kCases[] = {
        {"", nullptr},
        {"http://pages.example/list.html", "http://pages.example/list.html"},
        {"file:///home/u/list.html", nullptr},       // a local page is never sent
        {"FILE:///home/u/list.html", "FILE:///home/u/list.html"},  // the test is case-sensitive
    };
    server_.SetScript(Always(TextReply(200, "data")));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stored);
        NewTransfer();
        transfer().SetReferer(c.stored);
        ASSERT_EQ(FetchOutcome::Done, Fetch("/dir/a.zip"));
        const RecordedRequest request = server_.Requests().back();
        const std::string referer = c.sent ? c.sent : server_.Url("/dir/index.html");
        EXPECT_EQ("GET /dir/a.zip HTTP/1.1", request.request_line);
        // The whole list is compared, so an extra header, a missing one or a changed order fails
        // the test. A download from the start sends no Range.
        EXPECT_EQ((std::vector<std::string>{"Host: 127.0.0.1:" + std::to_string(server_.Port()), "Accept: */*",
                                            "User-Agent: Download Harvexa 2.2", "Referer: " + referer}),
                  request.header_lines);
    }
}

TEST_F(TransferTest, EncodesBlanksAndControlCharactersOfTheObject) {
    server_.SetScript(Always(TextReply(200, "data")));
    // A raw blank or line break would split the request line, so they are sent as %20, %0D and
    // %0A.
    ASSERT_EQ(FetchOutcome::Done, Fetch("/my file\r\n.zip"));
    EXPECT_EQ("/my%20file%0D%0A.zip", server_.Requests().back().Target());
}

}  // namespace
}  // namespace harvexa::test
