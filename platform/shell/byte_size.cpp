#include "platform/shell/byte_size.h"

#include <array>

namespace harvexa {

std::string StrFormatByteSizeA(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";

    static constexpr std::array<const char*, 6> kUnits = {"KB", "MB", "GB", "TB", "PB", "EB"};
    // The unit is the smallest that keeps the integer part below 1000, so 1000 KB and
    // more already reads "0.97 MB"; EB takes everything above, at most 16 EB.
    std::size_t unit = 0;
    while (unit + 1 < kUnits.size() && bytes >= 1000 * (std::uint64_t{1} << (10 * (unit + 1)))) ++unit;
    const unsigned shift = 10 * static_cast<unsigned>(unit + 1);

    const std::uint64_t whole = bytes >> shift;
    const int decimals = whole < 10 ? 2 : whole < 100 ? 1 : 0;
    const unsigned __int128 scale = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
    const auto scaled = static_cast<std::uint64_t>((static_cast<unsigned __int128>(bytes) * scale) >> shift);

    std::string text = std::to_string(scaled / static_cast<std::uint64_t>(scale));
    if (decimals > 0) {
        std::string fraction = std::to_string(scaled % static_cast<std::uint64_t>(scale));
        text += '.' + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text + ' ' + kUnits[unit];
}

}  // namespace harvexa
