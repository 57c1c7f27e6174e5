#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>

#include "tests/support/peers/nginx_access_log.h"
#include "tests/support/peers/openssl_tools.h"
#include "tests/support/peers/server_process.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// A real nginx on 127.0.0.1 serving the files of its document root, with ranges (206, 416) and
// keep-alive as nginx does them. Everything it writes stays in its own temp folder; the
// destructor stops it.
//
//     NginxPeer nginx;
//     nginx.AddStatusLocation("/gone", 410);
//     ASSERT_TRUE(nginx.Start());
//     nginx.WritePatternFile("big.bin", 5000);
//     ... fetch nginx.Url("/big.bin") ...
class NginxPeer {
public:
    NginxPeer();
    ~NginxPeer();
    NginxPeer(const NginxPeer&) = delete;
    NginxPeer& operator=(const NginxPeer&) = delete;

    // Before the first Start: a second listener with a self-signed certificate for 127.0.0.1
    // and localhost.
    void EnableTls();
    // Before Start: another nginx than the installed one.
    void UseProgram(const std::filesystem::path& program) { program_ = program; }

    // Locations take effect at the next Start. A block is nginx text, e.g.
    // "location /slow/ { limit_rate 4k; }".
    void AddLocation(const std::string& block);
    // The exact path answers with status and nginx's own body (none for 2xx, 301, 302 or 303
    // without a Location header).
    void AddStatusLocation(const std::string& path, int status);
    // The exact path answers with status and the Location header location, written into the
    // configuration as given.
    void AddRedirect(const std::string& path, int status, const std::string& location);
    // Files below the prefix ("/private/") need basic auth as user with password.
    void AddBasicAuthLocation(const std::string& prefix, const std::string& user, const std::string& password);

    testing::AssertionResult Start();
    void Stop();
    bool Running() { return server_ && server_->Running(); }
    // The pid of the running or last started nginx; -1 before the first start.
    pid_t pid() const { return server_ ? server_->pid() : -1; }

    // 0 before the first Start.
    std::uint16_t port() const;
    std::uint16_t tls_port() const;
    std::string Url(const std::string& path) const;     // "http://127.0.0.1:<port>" + path
    std::string TlsUrl(const std::string& path) const;  // "https://127.0.0.1:<tls port>" + path
    // The listener's self-signed certificate, the file to trust it with (CURLOPT_CAINFO).
    const std::filesystem::path& CertificatePath() const { return certificate_.certificate; }

    const std::filesystem::path& DocumentRoot() const { return document_root_; }
    // Files below the document root, their folders created; nginx serves them at once.
    std::filesystem::path WriteFile(const std::string& relative_path, const std::string& contents) const;
    std::filesystem::path WritePatternFile(const std::string& relative_path, std::uint64_t size) const;

    std::vector<NginxRequest> Requests() const;
    // Requests() once it holds at least count requests, or when the bound has passed.
    std::vector<NginxRequest> WaitForRequests(std::size_t count,
                                              std::chrono::milliseconds bound = std::chrono::seconds(5)) const;
    std::string ErrorLog() const;

private:
    struct BasicAuthLocation {
        std::string prefix;
        std::string user;
        std::string password;
    };

    testing::AssertionResult PrepareFiles();
    std::string MakeConfig(const std::vector<std::uint16_t>& ports) const;
    std::filesystem::path FileBelowRoot(const std::string& relative_path) const;

    std::filesystem::path program_ = "/usr/sbin/nginx";
    bool tls_ = false;
    TempDir dir_;
    std::filesystem::path document_root_;
    std::vector<std::string> locations_;
    std::vector<BasicAuthLocation> basic_auth_locations_;
    std::size_t htpasswd_files_made_ = 0;
    SelfSignedCertificate certificate_;
    std::unique_ptr<ServerProcess> server_;
};

}  // namespace harvexa::test
