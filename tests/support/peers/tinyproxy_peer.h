#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>

#include "tests/support/peers/server_process.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// A real tinyproxy on 127.0.0.1 that only serves clients of 127.0.0.1 and forwards plain
// requests and CONNECT tunnels to any port. Its log records each request it received, so a test
// can assert that a download went through the named proxy. The destructor stops it.
class TinyproxyPeer {
public:
    TinyproxyPeer();
    ~TinyproxyPeer();
    TinyproxyPeer(const TinyproxyPeer&) = delete;
    TinyproxyPeer& operator=(const TinyproxyPeer&) = delete;

    // Before Start: the proxy answers 407 unless a request carries these basic-auth credentials.
    void RequireBasicAuth(const std::string& user, const std::string& password);
    // Before Start: another tinyproxy than the installed one.
    void UseProgram(const std::filesystem::path& program) { program_ = program; }

    testing::AssertionResult Start();
    void Stop();
    bool Running() { return server_.Running(); }
    pid_t pid() const { return server_.pid(); }

    std::string host() const { return "127.0.0.1"; }
    std::uint16_t port() const { return server_.ports()[0]; }  // 0 before the first Start
    std::string HostPort() const;  // "127.0.0.1:<port>", the form a named proxy is given in

    // The request lines the proxy received, in order, e.g. "GET http://127.0.0.1:8080/a HTTP/1.1"
    // or "CONNECT 127.0.0.1:8443 HTTP/1.1"; requests it then refused (407) are included.
    std::vector<std::string> RequestsSeen() const;
    std::string Log() const;

private:
    std::string MakeConfig(std::uint16_t port) const;

    std::filesystem::path program_ = "/usr/bin/tinyproxy";
    std::string user_;
    std::string password_;
    TempDir dir_;
    ServerProcess server_;
};

}  // namespace harvexa::test
