/*
 * Runs tinyproxy on one local port out of a temp folder and lists the requests found in its log.
 * Credentials are only stored when given; Start writes them into the configuration, so a change
 * takes effect at the next Start.
 */
#include "tests/support/peers/tinyproxy_peer.h"

#include <sstream>
#include <unistd.h>

#include "tests/support/peers/installed_program.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {

namespace {

const char* const kRequestMark = "]: Request (file descriptor ";

}  // namespace

// The output path comes from dir_, so dir_ must be declared before server_.
TinyproxyPeer::TinyproxyPeer() : server_(1, dir_.path() / "tinyproxy-output.txt") {}

TinyproxyPeer::~TinyproxyPeer() { Stop(); }

void TinyproxyPeer::RequireBasicAuth(const std::string& user, const std::string& password) {
    user_ = user;
    password_ = password;
}

std::string TinyproxyPeer::MakeConfig(std::uint16_t port) const {
    std::ostringstream config;
    // As root tinyproxy would otherwise warn and guess; the log must stay writable in this
    // private folder, so it keeps root rather than dropping to nobody.
    if (geteuid() == 0) config << "User root\nGroup root\n";
    config << "Port " << port << "\n"
           << "Listen 127.0.0.1\n"
           << "Allow 127.0.0.1\n"
           << "Timeout 60\n"
           << "MaxClients 64\n"
           // Connect is the quietest level that still logs each request line.
           << "LogLevel Connect\n"
           << "LogFile \"" << (dir_.path() / "tinyproxy.log").string() << "\"\n"
           << "PidFile \"" << (dir_.path() / "tinyproxy.pid").string() << "\"\n";
    // An empty user name means the proxy asks for no credentials.
    if (!user_.empty()) config << "BasicAuth " << user_ << " " << password_ << "\n";
    return config.str();
}

testing::AssertionResult TinyproxyPeer::Start() {
    if (auto installed = RequireInstalledProgram(program_, "tinyproxy"); !installed) return installed;
    const auto config_path = dir_.path() / "tinyproxy.conf";
    return server_.Start(
        [&](const std::vector<std::uint16_t>& ports) {
            WriteTextFile(config_path, MakeConfig(ports[0]));
            // -d keeps tinyproxy in the foreground, so the launched process is the server that
            // Stop ends.
            return std::vector<std::string>{program_.string(), "-d", "-c", config_path.string()};
        },
        dir_.path() / "tinyproxy.log");
}

void TinyproxyPeer::Stop() { server_.Stop(); }

std::string TinyproxyPeer::HostPort() const { return host() + ":" + std::to_string(port()); }

std::vector<std::string> TinyproxyPeer::RequestsSeen() const {
    std::vector<std::string> requests;
    std::istringstream lines(Log());
    for (std::string line; std::getline(lines, line);) {
        const auto mark = line.find(kRequestMark);
        if (mark == std::string::npos) continue;
        // Searching from the mark ignores the same characters earlier in the line. A line still
        // being written may lack them and is skipped.
        const auto text = line.find("): ", mark);
        if (text != std::string::npos) requests.push_back(line.substr(text + 3));
    }
    return requests;
}

std::string TinyproxyPeer::Log() const { return ReadTextFile(dir_.path() / "tinyproxy.log"); }

}  // namespace harvexa::test
