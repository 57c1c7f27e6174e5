/*
 * Makes TLS and password files for the test servers by running the openssl command line tool. Each
 * function first requires the tool to be installed, then turns a nonzero exit code into a failed
 * assertion that carries the tool's output, so callers can hand the result straight on.
 */
#include "tests/support/peers/openssl_tools.h"

#include "tests/support/peers/child_process.h"
#include "tests/support/peers/installed_program.h"

namespace harvexa::test {

namespace {

const char* const kOpenssl = "/usr/bin/openssl";

}  // namespace

testing::AssertionResult MakeSelfSignedCertificate(const std::filesystem::path& dir, SelfSignedCertificate& made) {
    if (auto installed = RequireInstalledProgram(kOpenssl, "openssl"); !installed) return installed;
    // Both paths are set before the tool runs, so they mean something only when the call succeeds.
    made.certificate = dir / "certificate.pem";
    made.private_key = dir / "private-key.pem";
    // -nodes leaves the key unencrypted, so a server can load it without a passphrase. The address
    // and host name go into subjectAltName because that is where clients match them.
    const ToolResult result = RunTool({kOpenssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                                       "-keyout", made.private_key.string(), "-out", made.certificate.string()},
                                      dir);
    if (result.exit_code != 0)
        return testing::AssertionFailure() << "openssl req failed (" << result.exit_code << "): " << result.output;
    return testing::AssertionSuccess();
}

testing::AssertionResult MakeCertificateFolder(const std::filesystem::path& certificate,
                                               const std::filesystem::path& folder) {
    if (auto installed = RequireInstalledProgram(kOpenssl, "openssl"); !installed) return installed;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(certificate, folder / "certificate.pem", std::filesystem::copy_options::overwrite_existing);
    // rehash works on what the folder holds, so the copy has to come first.
    const ToolResult result = RunTool({kOpenssl, "rehash", folder.string()}, folder);
    if (result.exit_code != 0)
        return testing::AssertionFailure() << "openssl rehash failed (" << result.exit_code << "): " << result.output;
    return testing::AssertionSuccess();
}

testing::AssertionResult MakeHtpasswdLine(const std::string& user, const std::string& password,
                                          const std::filesystem::path& scratch_dir, std::string& line) {
    if (auto installed = RequireInstalledProgram(kOpenssl, "openssl"); !installed) return installed;
    const ToolResult result = RunTool({kOpenssl, "passwd", "-apr1", password}, scratch_dir);
    // Takes the first line; without a newline find gives npos and substr keeps the whole output.
    const std::string hash = result.output.substr(0, result.output.find('\n'));
    // The prefix test also rejects an exit code of 0 whose first line is something other than a
    // hash, such as a warning.
    if (result.exit_code != 0 || hash.rfind("$apr1$", 0) != 0)
        return testing::AssertionFailure() << "openssl passwd failed (" << result.exit_code << "): " << result.output;
    line = user + ":" + hash;
    return testing::AssertionSuccess();
}

}  // namespace harvexa::test
