#pragma once

// GUIDs with the Windows memory layout, read and written in the registry form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace harvexa::com {

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
    friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};

using IID = GUID;
using CLSID = GUID;

namespace detail {

constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads `count` hex digits at `pos`; false when any of them is not a hex digit.
constexpr bool ReadHex(std::string_view text, std::size_t pos, std::size_t count, std::uint32_t& value) {
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

}  // namespace detail

// Accepts exactly the registry form, braces included; hex digits in either case, as
// CLSIDFromString does (registry data such as "{1FBA04EE-3024-11d2-...}" has lower case).
constexpr std::optional<GUID> ParseGuid(std::string_view text) {
    if (text.size() != 38 || text[0] != '{' || text[37] != '}') return std::nullopt;
    if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return std::nullopt;
    GUID guid{};
    std::uint32_t value = 0;
    if (!detail::ReadHex(text, 1, 8, value)) return std::nullopt;
    guid.Data1 = value;
    if (!detail::ReadHex(text, 10, 4, value)) return std::nullopt;
    guid.Data2 = static_cast<std::uint16_t>(value);
    if (!detail::ReadHex(text, 15, 4, value)) return std::nullopt;
    guid.Data3 = static_cast<std::uint16_t>(value);
    constexpr std::size_t kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        if (!detail::ReadHex(text, kBytePositions[i], 2, value)) return std::nullopt;
        guid.Data4[i] = static_cast<std::uint8_t>(value);
    }
    return guid;
}

// For fixed identifiers in code: a malformed literal does not compile.
consteval GUID MakeGuid(std::string_view text) {
    const std::optional<GUID> guid = ParseGuid(text);
    if (!guid) throw "malformed GUID literal";
    return *guid;
}

// The registry form with upper-case hex digits, as StringFromGUID2 writes it.
std::string FormatGuid(const GUID& guid);

}  // namespace harvexa::com

template <>
struct std::hash<harvexa::com::GUID> {
    std::size_t operator()(const harvexa::com::GUID& guid) const noexcept;
};
