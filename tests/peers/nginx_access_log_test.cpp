/*
 * Feeds log text to ParseNginxAccessLog and checks the records it returns. A record is one line of
 * thirteen tab-separated fields, with nginx's escapes undone and a lone "-" turned into an empty
 * string.
 */
#include "tests/support/peers/nginx_access_log.h"

#include <gtest/gtest.h>

namespace harvexa::test {
namespace {

TEST(ParseNginxAccessLog, ReadsEveryField) {
    const auto requests = ParseNginxAccessLog(
        "https\tGET\t/a%20b?x=1\tHTTP/1.1\t206\tbytes=10-\thttp://site/dir/index.html\tDownload Harvexa 2.2\t*/*\t"
        "user\t4990\t7\t2\n");
    ASSERT_EQ(1u, requests.size());
    const NginxRequest& r = requests[0];
    EXPECT_EQ("https", r.scheme);
    EXPECT_EQ("GET", r.method);
    // Percent-encoding in the target stays as logged, so %20 does not become a space.
    EXPECT_EQ("/a%20b?x=1", r.target);
    EXPECT_EQ("HTTP/1.1", r.protocol);
    EXPECT_EQ(206, r.status);
    EXPECT_EQ("bytes=10-", r.range);
    EXPECT_EQ("http://site/dir/index.html", r.referer);
    EXPECT_EQ("Download Harvexa 2.2", r.user_agent);
    EXPECT_EQ("*/*", r.accept);
    EXPECT_EQ("user", r.user);
    EXPECT_EQ(4990u, r.body_bytes);
    EXPECT_EQ(7u, r.connection);
    EXPECT_EQ(2u, r.connection_request);
}

TEST(ParseNginxAccessLog, DecodesNginxEscapes) {
    struct Case {
        const char* logged;
        const char* value;
    };
    // The doubled backslashes put a literal \x22 in the log, four characters that become one
    // quote. \xE4 becomes a single raw byte and is not converted to UTF-8.
    const Case kCases[] = {
        {"-", ""},                          // header absent
        {"a\\x22quoted\\x22", "a\"quoted\""},
        {"tab\\x09inside", "tab\tinside"},
        {"back\\x5Cslash", "back\\slash"},
        {"\\xE4", "\xE4"},                  // 8-bit text
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.logged);
        // The sample goes into the seventh field, the referer. Fields have to be split before
        // escapes are decoded, or the decoded tab would cut this one in two.
        const auto requests = ParseNginxAccessLog(std::string("http\tGET\t/\tHTTP/1.1\t200\t-\t") + c.logged +
                                                  "\t-\t-\t-\t0\t1\t1\n");
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(c.value, requests[0].referer);
    }
}

TEST(ParseNginxAccessLog, IgnoresALineStillBeingWritten) {
    // The second line lacks its last number and the newline, so the result holds just the first.
    const auto requests = ParseNginxAccessLog(
        "http\tGET\t/a\tHTTP/1.1\t200\t-\t-\t-\t-\t-\t5\t1\t1\n"
        "http\tGET\t/b\tHTTP/1.1\t200\t-\t-\t-\t-\t-\t5\t1\t");
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("/a", requests[0].target);
}

}  // namespace
}  // namespace harvexa::test
