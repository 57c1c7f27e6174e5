#pragma once

#include <cstdint>

namespace harvexa::settings {

// The side-bar control's 16-bit signed properties (ProxyType, DownloadMethod, ProxyPort,
// SFAction) are stored sign-extended: port 40000 set through it is stored as 4294941760.
inline std::uint32_t StoredFromShort(std::int16_t value) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

// The property's value of a stored number: its low 16 bits.
inline std::int16_t ShortFromStored(std::uint32_t stored) { return static_cast<std::int16_t>(stored & 0xffffu); }

}  // namespace harvexa::settings
