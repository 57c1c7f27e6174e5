/*
 * Runs the URL parser over a table of addresses it must split and a table of strings it must
 * refuse.
 */
#include <gtest/gtest.h>

#include "shared/url_parse/afx_parse_url.h"

namespace harvexa {
namespace {

struct ParseCase {
    const char* url;
    InetService service;
    const char* server;
    const char* object;
    std::uint16_t port;
};

TEST(AfxParseURL, SplitsServiceServerObjectAndPort) {
    // A missing port becomes the service's default, 80, 443 or 21, and 0 for a file. The scheme
    // matches in any letter case, while the server keeps its own. The object keeps the query but
    // loses the fragment, is "/" when there is no path, and keeps spaces and dot segments
    // unchanged.
    const ParseCase kCases[] = {
        {"http://site/a.zip", InetService::Http, "site", "/a.zip", 80},
        {"HTTP://Site:8080/dir/a.zip?x=1&y=2#part", InetService::Http, "Site", "/dir/a.zip?x=1&y=2", 8080},
        {"https://site/a.zip", InetService::Https, "site", "/a.zip", 443},
        {"http://site", InetService::Http, "site", "/", 80},
        {"ftp://site/pub/a.zip", InetService::Ftp, "site", "/pub/a.zip", 21},
        {"file:///home/a/x.zip", InetService::File, "", "/home/a/x.zip", 0},
        {"http://site/my file.zip", InetService::Http, "site", "/my file.zip", 80},
        {"http://site/a/../b/./c.zip", InetService::Http, "site", "/a/../b/./c.zip", 80},
        {"https://[::1]:8443/x", InetService::Https, "[::1]", "/x", 8443},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        const auto parsed = AfxParseURL(c.url);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(c.service, parsed->service);
        EXPECT_EQ(c.server, parsed->server);
        EXPECT_EQ(c.object, parsed->object);
        EXPECT_EQ(c.port, parsed->port);
    }
}

TEST(AfxParseURL, RefusesWhatIsNoUrl) {
    const std::string_view kCases[] = {
        "", "site/a.zip", "www.site.com/a.zip", "http://", "http://si te/a.zip", "http://site:99999/",
        "javascript:alert(1)", "mailto:a@site", "unknown://site/a.zip", "http://site/a\x01.zip",
        std::string_view("http://site/a.zip\0x", 19),
    };
    for (const auto& url : kCases) {
        SCOPED_TRACE(std::string(url));
        EXPECT_FALSE(AfxParseURL(url).has_value());
    }
}

}  // namespace
}  // namespace harvexa
