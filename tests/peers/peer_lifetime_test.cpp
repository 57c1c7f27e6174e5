/*
 * Checks both ends of a peer's life: a started nginx or tinyproxy must be gone when its fixture
 * goes out of scope, and a program that cannot be found must make Start fail with advice on what
 * to install.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include "tests/support/peers/nginx_peer.h"
#include "tests/support/peers/tinyproxy_peer.h"

namespace harvexa::test {
namespace {

using testing::HasSubstr;

// Signal 0 delivers nothing and only tests whether the pid exists. A child that has ended but was
// not waited for still exists, so the fixture must reap it too; EPERM would also mean a live
// process.
bool ProcessGone(pid_t pid) { return kill(pid, 0) == -1 && errno == ESRCH; }

TEST(PeerLifetime, NoProcessOrFileIsLeftWhenTheFixturesEnd) {
    pid_t nginx_pid;
    pid_t proxy_pid;
    std::filesystem::path document_root;
    {
        NginxPeer nginx;
        nginx.EnableTls();
        TinyproxyPeer proxy;
        ASSERT_TRUE(nginx.Start());
        ASSERT_TRUE(proxy.Start());
        nginx_pid = nginx.pid();
        proxy_pid = proxy.pid();
        document_root = nginx.DocumentRoot();
        // Seeing both processes alive first gives the later checks their meaning: a pid that never
        // ran would also count as gone.
        ASSERT_FALSE(ProcessGone(nginx_pid));
        ASSERT_FALSE(ProcessGone(proxy_pid));
    }
    EXPECT_TRUE(ProcessGone(nginx_pid));
    EXPECT_TRUE(ProcessGone(proxy_pid));
    EXPECT_FALSE(std::filesystem::exists(document_root));
}

TEST(PeerLifetime, MissingProgramFailsStartNamingInstallDeps) {
    NginxPeer nginx;
    nginx.UseProgram("/nonexistent/nginx");
    TinyproxyPeer proxy;
    proxy.UseProgram("/nonexistent/tinyproxy");
    struct Case {
        const char* name;
        // Start's result is kept whole, since its message is checked as well as its failure.
        testing::AssertionResult started;
        const char* package;
    };
    const Case kCases[] = {
        {"nginx", nginx.Start(), "nginx-light"},
        {"tinyproxy", proxy.Start(), "tinyproxy"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.started);
        EXPECT_THAT(c.started.message(), HasSubstr("run scripts/install-deps"));
        EXPECT_THAT(c.started.message(), HasSubstr(c.package));
    }
}

}  // namespace
}  // namespace harvexa::test
