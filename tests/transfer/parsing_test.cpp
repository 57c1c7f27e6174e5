/*
 * Pins down how URLs and response heads are read, using tables of input text and expected values,
 * with no server or transfer involved. The URL tests fix what is split off, filled in or refused.
 * The header tests fix what a redirect target, length, range start or realm is taken to be,
 * including when it is absent or malformed.
 */
#include <gtest/gtest.h>

#include "main_program/engine/transfer/response_headers.h"
#include "main_program/engine/transfer/url_parts.h"

namespace harvexa {
namespace {

TEST(ParseUrl, SplitsServicesServersPortsAndObjects) {
    struct Case {
        const char* url;
        InetService service;
        const char* server;
        std::uint16_t port;
        const char* object;
    };
    // The scheme matches in any case, while the server keeps its spelling. A missing port becomes
    // 80, 443 or 21 by scheme, and 0 for a file. User and password are dropped, the brackets of an
    // IPv6 address stay, and an object without a path gets a leading "/", so "?q" becomes "/?q".
    const Case kCases[] = {
        {"http://site/dir/a.zip", InetService::Http, "site", 80, "/dir/a.zip"},
        {"HTTP://Site:8080/a.zip?x=1", InetService::Http, "Site", 8080, "/a.zip?x=1"},
        {"https://site/a.zip", InetService::Https, "site", 443, "/a.zip"},
        {"http://site", InetService::Http, "site", 80, "/"},
        {"http://site?q", InetService::Http, "site", 80, "/?q"},
        {"http://user:pw@site:81/a", InetService::Http, "site", 81, "/a"},
        {"http://[::1]:8080/a", InetService::Http, "[::1]", 8080, "/a"},
        {"ftp://site/pub/a", InetService::Ftp, "site", 21, "/pub/a"},
        {"file:///home/a/x.zip", InetService::File, "", 0, "/home/a/x.zip"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        const auto parts = ParseUrl(c.url);
        ASSERT_TRUE(parts);
        EXPECT_EQ(c.service, parts->service);
        EXPECT_EQ(c.server, parts->server);
        EXPECT_EQ(c.port, parts->port);
        EXPECT_EQ(c.object, parts->object);
    }
}

TEST(ParseUrl, RefusesWhatIsNoAbsoluteUrlOfAKnownScheme) {
    for (const char* url : {"", "/relative/a.zip", "site/a.zip", "mailto://x", "http://", "http:///a", "http://site:0/",
                            "http://site:65536/", "http://site:8x/"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(ParseUrl(url));
    }
}

TEST(FindRedirectLocation, TakesTheTextTenCharactersAfterLocationToTheLineEnd) {
    struct Case {
        const char* head;
        std::optional<std::string> location;
    };
    // "Location" is found with exact case and anywhere in the head, so "Content-Location" matches
    // and "location" does not. The value starts ten characters after the "L", the length of
    // "Location: "; without the space the "h" of "http" is lost, and an empty header gives an
    // empty text.
    const Case kCases[] = {
        {"HTTP/1.1 302 Found\r\nLocation: http://b/c\r\nServer: x\r\n", "http://b/c"},
        {"HTTP/1.1 302 Found\r\nContent-Location: http://b/c\r\n", "http://b/c"},
        {"HTTP/1.1 302 Found\r\nLocation:http://b/c\r\n", "ttp://b/c"},
        {"HTTP/1.1 302 Found\r\nLocation:\r\n", ""},
        {"HTTP/1.1 302 Found\r\nlocation: http://b/c\r\n", std::nullopt},
        // A bare LF ends the line as well: the next header is not part of the URL.
        {"HTTP/1.1 302 Found\nLocation: http://b/c\nSet-Cookie: sid=SECRET\n", "http://b/c"},
        {"HTTP/1.1 302 Found\nLocation: http://b/c\r\nServer: x\n", "http://b/c"},
        {"HTTP/1.1 302 Found\nLocation: http://b/c", "http://b/c"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(c.location, FindRedirectLocation(c.head));
    }
}

TEST(ContentLengthValue, Is64BitAndZeroWhenUnusable) {
    struct Case {
        std::optional<std::string_view> header;
        std::uint64_t value;
    };
    // 18446744073709551615 is the largest 64-bit value; one more gives 0 and neither wraps nor
    // stops at the maximum. A result of 0 therefore does not tell an absent header from an
    // unusable one.
    const Case kCases[] = {
        {std::nullopt, 0},
        {"", 0},
        {"5000", 5000},
        {"5000000000", 5000000000ull},
        {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", 0},
        {"abc", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.header ? std::string(*c.header) : "absent");
        EXPECT_EQ(c.value, ContentLengthValue(c.header));
    }
    // Read together, the two functions accept a header name in any case, spaces around the number
    // and lines that end in a bare LF.
    EXPECT_EQ(5000000000ull, ContentLengthValue(HeaderValue("HTTP/1.1 200 OK\r\ncontent-length:  5000000000 \r\n", "Content-Length")));
    EXPECT_EQ(5000u, ContentLengthValue(HeaderValue("HTTP/1.1 200 OK\nContent-Length: 5000\nServer: x\n", "Content-Length")));
}

TEST(ContentRangeStart, IsTheFirstBytePosition) {
    EXPECT_EQ(10000u, ContentRangeStart("bytes 10000-10499/10500"));
    EXPECT_EQ(5000000000ull, ContentRangeStart("bytes 5000000000-5000000099/*"));
    // A "*" in place of the range has no start and yields no value, while a "*" for the total, as
    // above, does no harm. Units other than bytes are refused.
    EXPECT_FALSE(ContentRangeStart("bytes */10500"));
    EXPECT_FALSE(ContentRangeStart("items 1-2/3"));
}

TEST(AuthenticationRealm, IsTheQuotedOrBareRealm) {
    // A quoted realm may contain spaces, a bare one ends at the comma, and the word "realm"
    // matches in any case. Without the header the result is an empty text.
    EXPECT_EQ("Members Only", AuthenticationRealm("HTTP/1.1 401 x\r\nWWW-Authenticate: Basic realm=\"Members Only\"\r\n"));
    EXPECT_EQ("files", AuthenticationRealm("HTTP/1.1 401 x\r\nWWW-Authenticate: Digest Realm=files, nonce=\"1\"\r\n"));
    EXPECT_EQ("", AuthenticationRealm("HTTP/1.1 401 x\r\n"));
}

}  // namespace
}  // namespace harvexa
