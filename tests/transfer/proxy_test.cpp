/*
 * Runs transfers from an nginx server through a tinyproxy and compares what both of them saw. The
 * first test covers a resumed plain file and two TLS tunnels, with the proxy either named or taken
 * from an environment variable. The second has the proxy demand credentials and expects the
 * transfer to fail before nginx is reached.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/peers/nginx_peer.h"
#include "tests/support/peers/pattern_file.h"
#include "tests/support/peers/tinyproxy_peer.h"
#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

using testing::ElementsAre;

constexpr std::uint64_t kSize = 10500;
// A resumed case starts with 10000 of the 10500 bytes on disk, so it asks for "bytes=10000-" and
// the server has 500 left to send.
constexpr std::uint64_t kOnDisk = 10000;

// What a plain download through either proxy type already shows is the job's test; here a
// resumed file and a TLS tunnel go through a real tinyproxy.
TEST_F(TransferTest, ResumesAndTunnelsTlsThroughTinyproxy) {
    NginxPeer nginx;
    nginx.EnableTls();
    TinyproxyPeer proxy;
    ASSERT_TRUE(nginx.Start());
    ASSERT_TRUE(proxy.Start());
    nginx.WritePatternFile("dir/a.zip", kSize);
    // The test server's certificate is named here as the one to verify against, before the first
    // https case connects.
    const ScopedVariable trusted("SSL_CERT_FILE", nginx.CertificatePath().c_str());
    const std::string tls_port = std::to_string(nginx.tls_port());
    // The third case names the server otherwise, so that it cannot take the second's open tunnel.
    const std::string by_name = "https://localhost:" + tls_port + "/dir/a.zip";

    struct Case {
        const char* name;
        std::uint32_t proxy_type;
        const char* variable;  // the desktop's proxy variable for Proxy Type 1
        std::string url;
        bool resume;
        std::string proxy_line;
        int status;
    };
    const Case kCases[] = {
        {"named proxy, resumed file", 2, nullptr, nginx.Url("/dir/a.zip"), true,
         "GET " + nginx.Url("/dir/a.zip") + " HTTP/1.1", 206},
        {"named proxy, https", 2, nullptr, nginx.TlsUrl("/dir/a.zip"), false, "CONNECT 127.0.0.1:" + tls_port + " HTTP/1.1",
         200},
        {"https_proxy variable, resumed https file", 1, "https_proxy", by_name, true,
         "CONNECT localhost:" + tls_port + " HTTP/1.1", 206},
    };
    // Both servers' request lists grow across the cases. Each case must add exactly one entry to
    // each list, so case one expects 1, case two 2 and case three 3.
    std::size_t logged = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that the variable's holder ends with its case and is gone
        // before the next one.
        std::optional<ScopedVariable> desktop_proxy;
        if (c.variable != nullptr) desktop_proxy.emplace(c.variable, ("http://" + proxy.HostPort()).c_str());
        // The part on disk has the same pattern as the served file, so the final check passes only
        // if the rest lands at the right offset.
        WritePatternFile(local_path_, c.resume ? kOnDisk : 0);
        NewTransfer(c.proxy_type, proxy.host(), proxy.port());
        if (c.resume) transfer().SetResume();

        ASSERT_EQ(FetchOutcome::Done, transfer().Fetch(c.url, local_path_, sink_)) << transfer().StatusText();

        EXPECT_TRUE(FileHoldsPattern(local_path_, kSize));
        const auto proxied = proxy.RequestsSeen();
        ASSERT_EQ(logged + 1, proxied.size());
        // For https the proxy sees just the CONNECT line; the GET travels inside the tunnel and
        // shows up at nginx alone.
        EXPECT_EQ(c.proxy_line, proxied.back());
        const auto requests = nginx.WaitForRequests(logged + 1);
        ASSERT_EQ(logged + 1, requests.size());
        EXPECT_EQ(c.status, requests.back().status);
        EXPECT_EQ(c.resume ? "bytes=10000-" : "", requests.back().range);
        logged = requests.size();
    }
}

TEST_F(TransferTest, ANamedProxyThatWantsCredentialsFailsWith407) {
    NginxPeer nginx;
    TinyproxyPeer proxy;
    proxy.RequireBasicAuth("anna", "s3cret");
    ASSERT_TRUE(nginx.Start());
    ASSERT_TRUE(proxy.Start());
    nginx.WritePatternFile("a.zip", kSize);
    NewTransfer(2, proxy.host(), proxy.port());

    EXPECT_EQ(FetchOutcome::Failed, transfer().Fetch(nginx.Url("/a.zip"), local_path_, sink_));

    EXPECT_EQ("Site returned error:407", transfer().StatusText());
    EXPECT_THAT(proxy.RequestsSeen(), ElementsAre("GET " + nginx.Url("/a.zip") + " HTTP/1.1"));
    // With no request at nginx, the 407 can only have come from the proxy, and the single GET
    // above shows that it was not tried again.
    EXPECT_TRUE(nginx.Requests().empty());
}

}  // namespace
}  // namespace harvexa::test
