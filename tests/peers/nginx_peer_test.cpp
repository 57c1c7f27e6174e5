/*
 * Starts a real nginx through NginxPeer, fetches from it with CurlClient and compares both sides:
 * what the client received and what the server's log recorded. The usual order is to add
 * locations, start the server, write files, request them and then wait for the log entries. A
 * CurlClient keeps its connection between requests, which the keep-alive test relies on.
 */
#include "tests/support/peers/nginx_peer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/peers/curl_client.h"
#include "tests/support/peers/pattern_file.h"

namespace harvexa::test {
namespace {

using testing::HasSubstr;

TEST(NginxPeer, ServesAFileByteExact) {
    NginxPeer nginx;
    ASSERT_TRUE(nginx.Start());
    // 3145745 bytes: three mebibytes and an odd 17, so the size is no multiple of a usual buffer
    // size.
    const std::uint64_t size = (3 << 20) + 17;
    nginx.WritePatternFile("dir/file.bin", size);

    CurlClient client;
    const CurlReply reply = client.Get(CurlRequest(nginx.Url("/dir/file.bin")));
    ASSERT_EQ(CURLE_OK, reply.code) << curl_easy_strerror(reply.code);
    EXPECT_EQ(200, reply.status);
    // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of body.
    EXPECT_TRUE(reply.body == PatternBytes(0, size)) << "body of " << reply.body.size() << " bytes differs";
}

TEST(NginxPeer, AnswersRangesWith206Or416) {
    struct Case {
        const char* range;
        long status;
        std::uint64_t offset;  // of the part expected as body, for 206
        std::size_t length;
    };
    // The file has 10000 bytes, so the last valid offset is 9999: "9999-" yields one byte,
    // "10000-" none and therefore 416. Offset and length are unused in the 416 rows.
    const Case kCases[] = {
        {"1000-", 206, 1000, 9000},
        {"100-199", 206, 100, 100},
        {"9999-", 206, 9999, 1},
        {"10000-", 416, 0, 0},  // starts at the end of the file
        {"20000-", 416, 0, 0},
    };
    NginxPeer nginx;
    ASSERT_TRUE(nginx.Start());
    nginx.WritePatternFile("f.bin", 10000);
    CurlClient client;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.range);
        const CurlReply reply = client.Get(CurlRequest(nginx.Url("/f.bin")).Range(c.range));
        ASSERT_EQ(CURLE_OK, reply.code) << curl_easy_strerror(reply.code);
        EXPECT_EQ(c.status, reply.status);
        if (c.status == 206) {
            EXPECT_TRUE(reply.body == PatternBytes(c.offset, c.length));
        }
    }
    // nginx logs a request when it has finished with it, which can be after the client has the
    // reply, so the log is awaited and not just read.
    const auto requests = nginx.WaitForRequests(std::size(kCases));
    ASSERT_EQ(std::size(kCases), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(kCases[i].range);
        EXPECT_EQ(std::string("bytes=") + kCases[i].range, requests[i].range);
        EXPECT_EQ(kCases[i].status, requests[i].status);
    }
}

TEST(NginxPeer, KeepsTheConnectionAliveBetweenRequests) {
    NginxPeer nginx;
    ASSERT_TRUE(nginx.Start());
    nginx.WriteFile("a.txt", "first");
    nginx.WriteFile("b.txt", "second");

    // Both requests have to go through this one client, since a second one would open its own
    // connection.
    CurlClient client;
    EXPECT_EQ(1, client.Get(CurlRequest(nginx.Url("/a.txt"))).new_connections);
    const CurlReply second = client.Get(CurlRequest(nginx.Url("/b.txt")));
    EXPECT_EQ("second", second.body);
    EXPECT_EQ(0, second.new_connections);

    const auto requests = nginx.WaitForRequests(2);
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(requests[0].connection, requests[1].connection);
    // The counter runs per connection, so 1 and 2 on one connection number confirm the reuse from
    // the server's side.
    EXPECT_EQ(1u, requests[0].connection_request);
    EXPECT_EQ(2u, requests[1].connection_request);
}

TEST(NginxPeer, RecordsTheHeadersOfEachRequest) {
    NginxPeer nginx;
    ASSERT_TRUE(nginx.Start());
    nginx.WriteFile("a.txt", "text");

    CurlClient client;
    client.Get(CurlRequest(nginx.Url("/a.txt?x=1")).Referer("http://site/dir/index.html").UserAgent("Download Harvexa 2.2"));
    client.Get(CurlRequest(nginx.Url("/missing")));

    const auto requests = nginx.WaitForRequests(2);
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("http", requests[0].scheme);
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("/a.txt?x=1", requests[0].target);
    EXPECT_EQ(200, requests[0].status);
    EXPECT_EQ(4u, requests[0].body_bytes);
    EXPECT_EQ("http://site/dir/index.html", requests[0].referer);
    EXPECT_EQ("Download Harvexa 2.2", requests[0].user_agent);
    EXPECT_EQ("*/*", requests[0].accept);
    EXPECT_EQ("", requests[0].range);
    EXPECT_EQ(404, requests[1].status);
    EXPECT_EQ("", requests[1].referer);
}

TEST(NginxPeer, ExtraLocationsAnswerAsConfigured) {
    NginxPeer nginx;
    // Locations have to be known when nginx reads its configuration, so they are added before
    // Start().
    nginx.AddStatusLocation("/gone", 410);
    nginx.AddStatusLocation("/nowhere", 302);
    nginx.AddRedirect("/moved", 302, "http://127.0.0.1:1/elsewhere.zip");
    nginx.AddRedirect("/secure", 301, "https://localhost/a.zip");
    nginx.AddBasicAuthLocation("/private/", "harvexa", "s3cret");
    nginx.AddLocation("location = /teapot { return 418; }");
    ASSERT_TRUE(nginx.Start());
    nginx.WriteFile("private/a.txt", "behind auth");
    nginx.WriteFile("public.txt", "open");

    struct Case {
        const char* path;
        const char* user_password;
        long status;
        const char* location;
        const char* body;  // nullptr: not checked
    };
    // The 302 from /nowhere carries no Location header, which is how it differs from /moved. An
    // empty user_password sends no credentials, so /private/ is tried without any, with a wrong
    // password and with the right one.
    const Case kCases[] = {
        {"/gone", "", 410, "", nullptr},
        {"/nowhere", "", 302, "", nullptr},
        {"/moved", "", 302, "http://127.0.0.1:1/elsewhere.zip", nullptr},
        {"/secure", "", 301, "https://localhost/a.zip", nullptr},
        {"/private/a.txt", "", 401, "", nullptr},
        {"/private/a.txt", "harvexa:wrong", 401, "", nullptr},
        {"/private/a.txt", "harvexa:s3cret", 200, "", "behind auth"},
        {"/public.txt", "", 200, "", "open"},
        {"/teapot", "", 418, "", nullptr},
    };
    CurlClient client;
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.user_password);
        const CurlReply reply = client.Get(CurlRequest(nginx.Url(c.path)).UserPassword(c.user_password));
        ASSERT_EQ(CURLE_OK, reply.code) << curl_easy_strerror(reply.code);
        EXPECT_EQ(c.status, reply.status);
        EXPECT_EQ(c.location, reply.location);
        if (c.body) {
            EXPECT_EQ(c.body, reply.body);
        }
    }
}

TEST(NginxPeer, ComesBackOnTheSamePortAfterStop) {
    NginxPeer nginx;
    ASSERT_TRUE(nginx.Start());
    nginx.WriteFile("a.txt", "again");
    // Taken before Stop() so that the later comparison shows the port did not change.
    const std::string url = nginx.Url("/a.txt");

    nginx.Stop();
    CurlClient client;
    EXPECT_EQ(CURLE_COULDNT_CONNECT, client.Get(CurlRequest(url)).code);

    ASSERT_TRUE(nginx.Start());
    EXPECT_EQ(url, nginx.Url("/a.txt"));
    // The file was written before the stop, so its content has to survive the restart as well.
    EXPECT_EQ("again", client.Get(CurlRequest(url)).body);
}

TEST(NginxPeer, BadLocationFailsStartWithNginxMessage) {
    NginxPeer nginx;
    // The bad text is accepted here and comes to light in Start(), whose result carries nginx's
    // own error text.
    nginx.AddLocation("location /x { no_such_directive on; }");
    const auto started = nginx.Start();
    EXPECT_FALSE(started);
    EXPECT_THAT(started.message(), HasSubstr("unknown directive \"no_such_directive\""));
    EXPECT_FALSE(nginx.Running());
}

}  // namespace
}  // namespace harvexa::test
