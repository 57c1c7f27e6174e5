#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <fstream>
#include <string>
#include <vector>

#include "browser_module/extension_key/extension_identity.h"

namespace harvexa::test {
namespace {

// Chromium's ID of an extension: SHA-256 of its DER public key, the first 16 bytes as hex
// digits written with the letters a to p.
std::string ExtensionIdOf(const std::vector<unsigned char>& der) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(der.data(), der.size(), digest);
    std::string id;
    for (int i = 0; i < 16; ++i) {
        id += static_cast<char>('a' + (digest[i] >> 4));
        id += static_cast<char>('a' + (digest[i] & 0x0f));
    }
    return id;
}

TEST(ExtensionIdentity, TheIdIsTheOneThePublicKeyGives) {
    std::ifstream file(EXTENSION_PUBLIC_KEY_PATH);
    std::string base64;
    std::getline(file, base64);
    ASSERT_FALSE(base64.empty());
    std::vector<unsigned char> der(base64.size());
    const int decoded = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                        static_cast<int>(base64.size()));
    ASSERT_GT(decoded, 0);
    // EVP_DecodeBlock counts the padding as bytes of zeros.
    der.resize(static_cast<std::size_t>(decoded) - std::count(base64.end() - 2, base64.end(), '='));
    EXPECT_EQ(browser::kExtensionId, ExtensionIdOf(der));
    EXPECT_EQ(std::string("chrome-extension://") + browser::kExtensionId + "/", browser::kExtensionOrigin);
}

}  // namespace
}  // namespace harvexa::test
