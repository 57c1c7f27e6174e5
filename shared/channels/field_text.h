#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Texts in the fixed fields of the shared blocks: at most the field's size less one byte,
// NUL-terminated, cut at a UTF-8 character boundary so no reader sees half a character.

namespace harvexa {

// The longest start of `text` of at most `max_bytes` bytes that does not end inside a
// UTF-8 sequence. Bytes that are no UTF-8 are cut where the limit falls.
constexpr std::string_view CutAtCharBoundary(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    auto is_continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t cut = max_bytes;
    // A UTF-8 character has at most three continuation bytes after its lead byte.
    for (int step = 0; step < 3 && cut > 0 && is_continuation(text[cut]); ++step) --cut;
    if (is_continuation(text[cut])) cut = max_bytes;
    return text.substr(0, cut);
}

// True when `text` fits a field of `field_size` bytes together with its NUL.
constexpr bool FitsField(std::string_view text, std::size_t field_size) { return text.size() < field_size; }

// Writes `text` into `field`, cut as above when too long, NUL-terminated and zero-filled
// behind, so nothing of an earlier, longer text stays in the block. True when it all fitted.
template <std::size_t N>
bool CopyToField(char (&field)[N], std::string_view text) {
    static_assert(N > 0);
    const std::string_view kept = CutAtCharBoundary(text, N - 1);
    std::copy_n(kept.data(), kept.size(), field);
    std::memset(field + kept.size(), 0, N - kept.size());
    return kept.size() == text.size();
}

// CopyToField for a field whose bytes from `used` on are all zero: writes the text and its
// NUL and zeroes only what is left of the earlier text behind them, so a short text costs a
// short write however large the field. Returns the new `used`.
template <std::size_t N>
std::size_t OverwriteField(char (&field)[N], std::string_view text, std::size_t used) {
    static_assert(N > 0);
    const std::string_view kept = CutAtCharBoundary(text, N - 1);
    std::copy_n(kept.data(), kept.size(), field);
    if (used > kept.size()) {
        std::memset(field + kept.size(), 0, used - kept.size());
    } else {
        field[kept.size()] = '\0';
    }
    return kept.size();
}

// The text of a field up to its NUL; never reads past the field, even when another
// process left it without one.
template <std::size_t N>
std::string ReadField(const char (&field)[N]) {
    const void* nul = std::memchr(field, '\0', N);
    return std::string(field, nul != nullptr ? static_cast<const char*>(nul) - field : N);
}

}  // namespace harvexa
