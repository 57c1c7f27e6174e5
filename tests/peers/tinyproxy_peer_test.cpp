/*
 * Runs curl through a tinyproxy process to an nginx process and compares what each of the two
 * logged. Plain requests show up in the proxy's log with their full URL, TLS ones only as a
 * CONNECT to host and port. Both servers are started before a file is written or a request is
 * sent, and proxy credentials are set before Start.
 */
#include "tests/support/peers/tinyproxy_peer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/peers/curl_client.h"
#include "tests/support/peers/nginx_peer.h"
#include "tests/support/peers/pattern_file.h"

namespace harvexa::test {
namespace {

using testing::ElementsAre;

TEST(TinyproxyPeer, RequestThroughTheProxyReachesNginxAndIsLogged) {
    NginxPeer nginx;
    TinyproxyPeer proxy;
    ASSERT_TRUE(nginx.Start());
    ASSERT_TRUE(proxy.Start());
    nginx.WritePatternFile("file.bin", 70000);

    CurlClient client;
    const CurlReply proxied = client.Get(CurlRequest(nginx.Url("/file.bin")).Proxy(proxy.HostPort()));
    ASSERT_EQ(CURLE_OK, proxied.code) << curl_easy_strerror(proxied.code);
    EXPECT_EQ(200, proxied.status);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of 70000 bytes.
    EXPECT_TRUE(proxied.body == PatternBytes(0, 70000));
    // This request goes straight to nginx. The proxy's log must therefore hold one line while
    // nginx counts two, which shows that the log lists proxied traffic and not whatever nginx
    // serves.
    client.Get(CurlRequest(nginx.Url("/file.bin")));

    EXPECT_THAT(proxy.RequestsSeen(), ElementsAre("GET " + nginx.Url("/file.bin") + " HTTP/1.1"));
    EXPECT_EQ(2u, nginx.WaitForRequests(2).size());
}

TEST(TinyproxyPeer, TunnelsTlsToATrustedNginx) {
    NginxPeer nginx;
    nginx.EnableTls();
    TinyproxyPeer proxy;
    ASSERT_TRUE(nginx.Start());
    ASSERT_TRUE(proxy.Start());
    nginx.WriteFile("a.txt", "tunnelled");

    CurlClient client;
    // The CA file is for nginx's certificate: the TLS session runs from curl to nginx, and the
    // proxy only passes its bytes on. That is why the path /a.txt is missing from the logged line.
    const CurlReply reply = client.Get(CurlRequest(nginx.TlsUrl("/a.txt")).CaFile(nginx.CertificatePath().string()).Proxy(proxy.HostPort()));
    ASSERT_EQ(CURLE_OK, reply.code) << curl_easy_strerror(reply.code);
    EXPECT_EQ("tunnelled", reply.body);
    EXPECT_THAT(proxy.RequestsSeen(),
                ElementsAre("CONNECT 127.0.0.1:" + std::to_string(nginx.tls_port()) + " HTTP/1.1"));
}

TEST(TinyproxyPeer, WithCredentialsRefusesOthersWith407) {
    NginxPeer nginx;
    TinyproxyPeer proxy;
    proxy.RequireBasicAuth("proxyuser", "proxypass");
    ASSERT_TRUE(nginx.Start());
    ASSERT_TRUE(proxy.Start());
    nginx.WriteFile("a.txt", "through");

    struct Case {
        const char* credentials;
        long status;
    };
    const Case kCases[] = {
        {"", 407},
        {"proxyuser:wrong", 401},  // tinyproxy's answer to wrong credentials
        {"proxyuser:proxypass", 200},
    };
    CurlClient client;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.credentials);
        const CurlReply reply =
            client.Get(CurlRequest(nginx.Url("/a.txt")).Proxy(proxy.HostPort()).ProxyUserPassword(c.credentials));
        // A refusal is still a complete HTTP reply, so curl reports success and the status alone
        // tells the cases apart.
        ASSERT_EQ(CURLE_OK, reply.code) << curl_easy_strerror(reply.code);
        EXPECT_EQ(c.status, reply.status);
    }
    // Of the three requests only the one with the right credentials may reach nginx; a refused one
    // that was forwarded would raise the count.
    EXPECT_EQ(1u, nginx.WaitForRequests(1).size());
}

}  // namespace
}  // namespace harvexa::test
