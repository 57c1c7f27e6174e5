/*
 * Runs a real nginx out of one temp folder and reads its access log back as requests. The Add
 * methods only collect configuration text and credentials; Start turns them into files, and the
 * configuration itself is written inside the callback given to ServerProcess, because the ports
 * are known only there. The first Start creates the server object and later ones reuse it, so the
 * URLs stay the same over a Stop and a restart. TLS has to be chosen before that first Start,
 * since it decides how many ports the server object holds.
 */
#include "tests/support/peers/nginx_peer.h"

#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "tests/support/peers/installed_program.h"
#include "tests/support/peers/pattern_file.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {

namespace {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// The index is the location's position in basic_auth_locations_, so the configuration text and the
// file written later agree on the name without storing it.
std::filesystem::path HtpasswdPath(const std::filesystem::path& dir, std::size_t index) {
    return dir / ("htpasswd-" + std::to_string(index));
}

}  // namespace

// document_root_ is built from dir_, so dir_ must stay declared before it in the class.
NginxPeer::NginxPeer() : document_root_(dir_.path() / "www") {
    std::filesystem::create_directories(document_root_);
    std::filesystem::create_directories(dir_.path() / "temp");
}

NginxPeer::~NginxPeer() { Stop(); }

void NginxPeer::EnableTls() {
    // server_ is created with one port or two depending on tls_; a later switch would make
    // MakeConfig read ports[1] from a vector of one.
    if (server_) throw std::logic_error("EnableTls after the first Start");
    tls_ = true;
}

void NginxPeer::AddLocation(const std::string& block) { locations_.push_back(block); }

void NginxPeer::AddStatusLocation(const std::string& path, int status) {
    // ("/gone", 410) becomes "location = /gone { return 410; }".
    AddLocation("location = " + path + " { return " + std::to_string(status) + "; }");
}

void NginxPeer::AddRedirect(const std::string& path, int status, const std::string& location) {
    AddLocation("location = " + path + " { return " + std::to_string(status) + " \"" + location + "\"; }");
}

void NginxPeer::AddBasicAuthLocation(const std::string& prefix, const std::string& user, const std::string& password) {
    // With ^~ nginx does not try regular expression locations once this prefix is the longest
    // match, so another block cannot take these requests away from the password check. The size is
    // read before the push_back below: the first location names htpasswd-0 and is then stored at
    // index 0.
    AddLocation("location ^~ " + prefix + " { auth_basic \"Harvexa test\"; auth_basic_user_file " +
                Quoted(HtpasswdPath(dir_.path(), basic_auth_locations_.size())) + "; }");
    basic_auth_locations_.push_back({prefix, user, password});
}

testing::AssertionResult NginxPeer::PrepareFiles() {
    if (auto installed = RequireInstalledProgram(program_, "nginx-light"); !installed) return installed;
    if (tls_ && certificate_.certificate.empty()) {
        // Filled as a local first, because the paths in it are set even when openssl fails.
        // certificate_ stays empty after a failure, so the next Start tries again; after a success
        // later Starts keep the same certificate.
        SelfSignedCertificate made;
        if (auto certified = MakeSelfSignedCertificate(dir_.path(), made); !certified) return certified;
        certificate_ = made;
    }
    // The counter outlives the call, so a restart hashes only the locations added since. It
    // advances after the file is written, which lets a failed entry be retried.
    for (; htpasswd_files_made_ < basic_auth_locations_.size(); ++htpasswd_files_made_) {
        const auto& location = basic_auth_locations_[htpasswd_files_made_];
        std::string line;
        if (auto made = MakeHtpasswdLine(location.user, location.password, dir_.path(), line); !made) return made;
        WriteTextFile(HtpasswdPath(dir_.path(), htpasswd_files_made_), line + "\n");
    }
    return testing::AssertionSuccess();
}

std::string NginxPeer::MakeConfig(const std::vector<std::uint16_t>& ports) const {
    const auto& dir = dir_.path();
    std::ostringstream config;
    // As root nginx hands the folders it creates to its configured user (nobody by default);
    // single-process nginx never switches user, so naming root keeps them the test's own.
    if (geteuid() == 0) config << "user root root;\n";
    config << "pid " << Quoted(dir / "nginx.pid") << ";\n"
           << "error_log " << Quoted(dir / "error.log") << " warn;\n"
           << "events { worker_connections 512; }\n"
           << "http {\n"
           << "  default_type application/octet-stream;\n"
           << "  log_format harvexa '" << kNginxAccessLogFormat << "';\n"
           << "  access_log " << Quoted(dir / "access.log") << " harvexa;\n";
    // Without these lines nginx uses temp paths built into the program, which may lie outside this
    // folder.
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        config << "  " << kind << "_temp_path " << Quoted(dir / "temp" / kind) << ";\n";
    // ports[0] is the plain listener and ports[1] the TLS one, the order port() and tls_port()
    // rely on.
    config << "  server {\n"
           << "    listen 127.0.0.1:" << ports[0] << ";\n";
    if (tls_)
        config << "    listen 127.0.0.1:" << ports[1] << " ssl;\n"
               << "    ssl_certificate " << Quoted(certificate_.certificate) << ";\n"
               << "    ssl_certificate_key " << Quoted(certificate_.private_key) << ";\n";
    config << "    server_name 127.0.0.1 localhost;\n"
           << "    root " << Quoted(document_root_) << ";\n";
    for (const auto& block : locations_) config << "    " << block << "\n";
    config << "  }\n"
           << "}\n";
    return config.str();
}

testing::AssertionResult NginxPeer::Start() {
    if (auto prepared = PrepareFiles(); !prepared) return prepared;
    const auto config_path = dir_.path() / "nginx.conf";
    const auto error_log = dir_.path() / "error.log";
    if (!server_) server_ = std::make_unique<ServerProcess>(tls_ ? 2 : 1, dir_.path() / "nginx-output.txt");
    return server_->Start(
        [&](const std::vector<std::uint16_t>& ports) {
            // This runs once per start attempt, so the file is rewritten when a retry brings other
            // ports.
            WriteTextFile(config_path, MakeConfig(ports));
            // -e covers errors raised before the configuration is read. With daemon and
            // master_process off nginx stays the single process that was launched, so pid() and
            // Stop act on the server itself.
            return std::vector<std::string>{program_.string(),
                                            "-p",
                                            dir_.path().string() + "/",
                                            "-e",
                                            error_log.string(),
                                            "-c",
                                            config_path.string(),
                                            "-g",
                                            "daemon off; master_process off;"};
        },
        error_log);
}

void NginxPeer::Stop() {
    if (server_) server_->Stop();
}

std::uint16_t NginxPeer::port() const { return server_ ? server_->ports()[0] : 0; }

std::uint16_t NginxPeer::tls_port() const {
    if (!tls_) throw std::logic_error("this nginx has no TLS listener");
    return server_ ? server_->ports()[1] : 0;
}

std::string NginxPeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

std::string NginxPeer::TlsUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(tls_port()) + path;
}

std::filesystem::path NginxPeer::FileBelowRoot(const std::string& relative_path) const {
    // relative_path() drops a leading slash; joining an absolute path would discard the document
    // root. "/a/b.bin" becomes "a/b.bin" below it.
    const auto path = document_root_ / std::filesystem::path(relative_path).relative_path();
    std::filesystem::create_directories(path.parent_path());
    return path;
}

std::filesystem::path NginxPeer::WriteFile(const std::string& relative_path, const std::string& contents) const {
    const auto path = FileBelowRoot(relative_path);
    WriteTextFile(path, contents);
    return path;
}

std::filesystem::path NginxPeer::WritePatternFile(const std::string& relative_path, std::uint64_t size) const {
    // The write below is qualified because a plain WritePatternFile would find this member and, as
    // a path converts to a string, call itself.
    const auto path = FileBelowRoot(relative_path);
    ::harvexa::test::WritePatternFile(path, size);
    return path;
}

std::vector<NginxRequest> NginxPeer::Requests() const {
    return ParseNginxAccessLog(ReadTextFile(dir_.path() / "access.log"));
}

// A client can have its whole response before nginx writes the log line, hence the polling. The
// log is read once before the clock is checked, so a bound of zero still returns what is there.
// The result may hold fewer requests than count after a timeout, or more.
std::vector<NginxRequest> NginxPeer::WaitForRequests(std::size_t count, std::chrono::milliseconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    auto requests = Requests();
    while (requests.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        requests = Requests();
    }
    return requests;
}

std::string NginxPeer::ErrorLog() const { return ReadTextFile(dir_.path() / "error.log"); }

}  // namespace harvexa::test
