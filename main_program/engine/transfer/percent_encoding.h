#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// The text with every byte for which `needsEncoding(byte)` holds written as "%XX"
// (upper-case hex); the other bytes as they are.
template <typename NeedsEncoding>
std::string PercentEncodeBytes(std::string_view text, NeedsEncoding needsEncoding) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (needsEncoding(byte)) {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

}  // namespace harvexa
