/*
 * Writes a GUID as text and hashes it field by field, so neither result depends on the byte order
 * of the machine.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace harvexa::com {

std::string FormatGuid(const GUID& guid) {
    // Room for the 38 characters of the registry form and the terminating null.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

}  // namespace harvexa::com

std::size_t std::hash<harvexa::com::GUID>::operator()(const harvexa::com::GUID& guid) const noexcept {
    std::uint64_t hash = 1469598103934665603ull;
    // Feeds the lowest byte first: 0x1234 with two bytes mixes in 0x34, then 0x12.
    auto mix = [&hash](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    mix(guid.Data1, 4);
    mix(guid.Data2, 2);
    mix(guid.Data3, 2);
    for (std::uint8_t byte : guid.Data4) mix(byte, 1);
    return static_cast<std::size_t>(hash);
}
