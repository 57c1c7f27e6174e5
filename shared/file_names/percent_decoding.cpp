/*
 * Decodes percent escapes in one pass; decoded bytes are not scanned again, so "%2541" gives
 * "%41".
 */
#include "shared/file_names/percent_decoding.h"

namespace harvexa {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            decoded += text[i++];
            continue;
        }
        ++i;
        int value = 0;
        // The size check ends a cut-off escape early. "%41" gives 4 * 16 + 1 = 65, "A"; two digits
        // never exceed 255.
        for (std::size_t digits = 0; digits < 2 && i < text.size(); ++digits, ++i) {
            value = value * 16 + HexDigitValue(text[i]);
        }
        decoded += static_cast<char>(value);
    }
    return decoded;
}

}  // namespace harvexa
