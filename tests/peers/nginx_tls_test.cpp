/*
 * Checks the TLS listener of the nginx test server from a curl client's side: a client given the
 * server's certificate as its CA file gets the page, a client without it breaks off, and the plain
 * listener goes on serving HTTP. Each test calls EnableTls before Start and writes the served file
 * once the server is up.
 */
#include "tests/support/peers/nginx_peer.h"

#include <gtest/gtest.h>

#include "tests/peers/curl_client.h"

namespace harvexa::test {
namespace {

TEST(NginxPeerTls, TrustedCertificateServesOverTls) {
    NginxPeer nginx;
    nginx.EnableTls();
    ASSERT_TRUE(nginx.Start());
    nginx.WriteFile("a.txt", "secret text");
    const std::string urls[] = {
        nginx.TlsUrl("/a.txt"),
        "https://localhost:" + std::to_string(nginx.tls_port()) + "/a.txt",
    };
    CurlClient client;
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        const CurlReply reply = client.Get(CurlRequest(url).CaFile(nginx.CertificatePath().string()));
        ASSERT_EQ(CURLE_OK, reply.code) << curl_easy_strerror(reply.code);
        EXPECT_EQ(200, reply.status);
        EXPECT_EQ("secret text", reply.body);
    }
    const auto requests = nginx.WaitForRequests(2);
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("https", requests[0].scheme);
}

TEST(NginxPeerTls, UntrustedCertificateFailsVerification) {
    NginxPeer nginx;
    nginx.EnableTls();
    ASSERT_TRUE(nginx.Start());
    nginx.WriteFile("a.txt", "secret text");
    CurlClient client;
    const CurlReply reply = client.Get(CurlRequest(nginx.TlsUrl("/a.txt")));
    // Without a CA file curl gives up during the handshake, before a request goes out, so the body
    // must stay empty too.
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, reply.code) << curl_easy_strerror(reply.code);
    EXPECT_EQ("", reply.body);
}

TEST(NginxPeerTls, PlainListenerStaysPlain) {
    NginxPeer nginx;
    nginx.EnableTls();
    ASSERT_TRUE(nginx.Start());
    nginx.WriteFile("a.txt", "plain");
    CurlClient client;
    EXPECT_EQ("plain", client.Get(CurlRequest(nginx.Url("/a.txt"))).body);
    EXPECT_NE(nginx.port(), nginx.tls_port());
}

}  // namespace
}  // namespace harvexa::test
