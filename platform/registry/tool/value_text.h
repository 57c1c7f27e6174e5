#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvexa::reg::tool {

// "REG_SZ", "REG_DWORD", ... as output shows a type.
std::string TypeName(std::uint32_t type);
// The types `add /t` accepts: REG_SZ, REG_DWORD, REG_BINARY (any letter case).
std::optional<std::uint32_t> TypeFromName(std::string_view name);

// Data as query shows it: text up to its NUL, a DWORD as 0x..., anything else as hex digits.
std::string DataText(std::uint32_t type, const std::vector<std::uint8_t>& data);
// The stored bytes of `add /d`: text with its NUL, a DWORD from decimal or 0x hex, binary
// from hex digits. Nothing for data that does not fit the type.
std::optional<std::vector<std::uint8_t>> DataFromText(std::uint32_t type, std::string_view text);

}  // namespace harvexa::reg::tool
