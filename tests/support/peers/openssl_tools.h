#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace harvexa::test {

struct SelfSignedCertificate {
    std::filesystem::path certificate;  // PEM; also the CA file a client trusts it with
    std::filesystem::path private_key;  // PEM, unencrypted
};

// A certificate for 127.0.0.1 and localhost, made with openssl req into dir.
testing::AssertionResult MakeSelfSignedCertificate(const std::filesystem::path& dir, SelfSignedCertificate& made);

// A folder holding the certificate under its subject hash ("<hash>.0"), the form OpenSSL
// looks certificates up in (SSL_CERT_DIR, CURLOPT_CAPATH); made with openssl rehash.
testing::AssertionResult MakeCertificateFolder(const std::filesystem::path& certificate,
                                               const std::filesystem::path& folder);

// One "user:hash" line of an htpasswd file, the hash made by openssl passwd -apr1.
testing::AssertionResult MakeHtpasswdLine(const std::string& user, const std::string& password,
                                          const std::filesystem::path& scratch_dir, std::string& line);

}  // namespace harvexa::test
