#pragma once

#include <string>
#include <string_view>

// Byte-wise text helpers. Only ASCII letters change case, so a lower-cased copy keeps every
// index of the original; schemes, header names and extensions compare this way.
namespace harvexa::ascii {

inline char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

inline std::string ToLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = ToLower(c);
    return lowered;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    }
    return true;
}

inline std::string_view TrimLeadingWhiteSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    return text.substr(i);
}

// The text before the first ':' when it is a well-formed URL scheme ("https" of
// "https://site/"), else empty.
inline std::string_view UrlScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsLetter(url[0])) return {};
    for (char c : url.substr(1, colon - 1)) {
        if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    }
    return url.substr(0, colon);
}

}  // namespace harvexa::ascii
