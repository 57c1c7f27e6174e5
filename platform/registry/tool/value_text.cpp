/*
 * Converts registry types and data between their numeric or stored form and command-line text. One
 * name table serves both directions for types. Data is shown by DataText and read by DataFromText,
 * which knows just the types that TypeFromName can return. A DWORD is kept with its lowest byte
 * first, whatever the byte order of the machine.
 */
#include "platform/registry/tool/value_text.h"

#include <strings.h>

#include <charconv>
#include <cstdio>

#include "platform/registry/registry.h"

namespace harvexa::reg::tool {
namespace {

constexpr std::uint32_t kRegExpandSz = 2;

// A name's position is its type number, so the order must stay: REG_EXPAND_SZ is at 2, as
// kRegExpandSz says.
constexpr const char* kTypeNames[] = {
    "REG_NONE", "REG_SZ", "REG_EXPAND_SZ", "REG_BINARY", "REG_DWORD", "REG_DWORD_BIG_ENDIAN",
    "REG_LINK", "REG_MULTI_SZ", "REG_RESOURCE_LIST", "REG_FULL_RESOURCE_DESCRIPTOR",
    "REG_RESOURCE_REQUIREMENTS_LIST", "REG_QWORD",
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string HexText(const std::vector<std::uint8_t>& data) {
    std::string text;
    char pair[3];
    for (std::uint8_t byte : data) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

// The whole text must be used up, so "12a" and "-1" fail, as does a number above 0xFFFFFFFF. A
// bare "0x" is too short for the prefix test and fails as decimal, stopping at the x.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

std::string TypeName(std::uint32_t type) {
    // Numbers past the table are shown in hex: 12 gives "0xc".
    if (type < std::size(kTypeNames)) return kTypeNames[type];
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", type);
    return text;
}

std::optional<std::uint32_t> TypeFromName(std::string_view name) {
    for (std::uint32_t type : {kRegSz, kRegDword, kRegBinary}) {
        const std::string known = kTypeNames[type];
        // The sizes are compared first because a string_view need not end in a NUL, and so that
        // "REG_S" does not match as a prefix.
        if (name.size() == known.size() && strncasecmp(name.data(), known.data(), name.size()) == 0) return type;
    }
    return std::nullopt;
}

std::string DataText(std::uint32_t type, const std::vector<std::uint8_t>& data) {
    if (type == kRegSz || type == kRegExpandSz) {
        const std::string text(data.begin(), data.end());
        // Without a NUL, find gives npos and substr keeps the whole text.
        return text.substr(0, text.find('\0'));
    }
    // A DWORD of any other size falls through to the hex digits.
    if (type == kRegDword && data.size() == 4) {
        // The top byte is widened before the shift, since 0x80 << 24 does not fit a signed int.
        const std::uint32_t number = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", number);
        return text;
    }
    return HexText(data);
}

std::optional<std::vector<std::uint8_t>> DataFromText(std::uint32_t type, std::string_view text) {
    if (type == kRegSz) {
        std::vector<std::uint8_t> data(text.begin(), text.end());
        data.push_back(0);
        return data;
    }
    if (type == kRegDword) {
        const auto number = ParseNumber(text);
        if (!number) return std::nullopt;
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(*number), static_cast<std::uint8_t>(*number >> 8),
                                         static_cast<std::uint8_t>(*number >> 16),
                                         static_cast<std::uint8_t>(*number >> 24)};
    }
    if (type == kRegBinary) {
        std::vector<std::uint8_t> data;
        // An odd count of digits has an implied leading zero.
        std::size_t i = text.size() % 2 == 0 ? 0 : 1;
        // "ABC" becomes 0A BC. Taking the single digit first leaves an even count, which keeps
        // text[i + 1] in range below.
        if (i == 1) {
            if (HexDigit(text[0]) < 0) return std::nullopt;
            data.push_back(static_cast<std::uint8_t>(HexDigit(text[0])));
        }
        for (; i < text.size(); i += 2) {
            const int high = HexDigit(text[i]);
            const int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            data.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
        return data;
    }
    return std::nullopt;
}

}  // namespace harvexa::reg::tool
