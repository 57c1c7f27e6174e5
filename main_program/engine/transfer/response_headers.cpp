/*
 * Picks single values out of a raw response head by scanning its text, without building a table of
 * headers. Lookups by name go through one line scanner that returns views into the caller's text,
 * so that text must outlive them. The redirect reader searches on its own because it matches one
 * exact spelling, and the length and range readers share a digit parser that refuses overflow.
 */
#include "main_program/engine/transfer/response_headers.h"

#include "shared/text/ascii_text.h"

namespace harvexa {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Removes the digits from the front of the text only on success, which leaves the caller at the
// character after them.
std::optional<std::uint64_t> LeadingNumber(std::string_view& text) {
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        const auto digit = static_cast<std::uint64_t>(text[digits] - '0');
        // Tested before multiplying, so value * 10 + digit cannot wrap: a number past 64 bits
        // gives no value instead of a small wrong one.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

}  // namespace

std::optional<std::string_view> HeaderValue(std::string_view rawHeaders, std::string_view name) {
    std::size_t line_start = 0;
    while (line_start < rawHeaders.size()) {
        std::size_t line_end = rawHeaders.find('\n', line_start);
        if (line_end == std::string_view::npos) line_end = rawHeaders.size();
        const std::string_view line = rawHeaders.substr(line_start, line_end - line_start);
        // Splitting at the first colon keeps later colons in the value, as in a URL with a port.
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && ascii::EqualsIgnoringCase(TrimBlanks(line.substr(0, colon)), name)) {
            return TrimBlanks(line.substr(colon + 1));
        }
        line_start = line_end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> FindRedirectLocation(std::string_view rawHeaders) {
    const std::size_t found = rawHeaders.find("Location:");
    if (found == std::string_view::npos) return std::nullopt;
    // A line ends at its LF, with or without the CR before it.
    std::size_t line_end = rawHeaders.find('\n', found);
    if (line_end == std::string_view::npos) line_end = rawHeaders.size();
    if (line_end > found && rawHeaders[line_end - 1] == '\r') --line_end;
    const std::size_t start = found + 10;
    // A bare "Location:" line puts the start past the line end, where the subtraction below would
    // wrap. It gives an empty URL, which differs from no value.
    if (start >= line_end) return std::string();
    return std::string(rawHeaders.substr(start, line_end - start));
}

std::uint64_t ContentLengthValue(std::optional<std::string_view> header) {
    if (!header) return 0;
    std::string_view text = *header;
    return LeadingNumber(text).value_or(0);
}

std::optional<std::uint64_t> ContentRangeStart(std::string_view header) {
    std::string_view text = TrimBlanks(header);
    if (text.size() < 6 || !ascii::EqualsIgnoringCase(text.substr(0, 6), "bytes ")) return std::nullopt;
    text = TrimBlanks(text.substr(6));
    const auto first = LeadingNumber(text);
    if (!first || text.empty() || text.front() != '-') return std::nullopt;
    return first;
}

std::string AuthenticationRealm(std::string_view rawHeaders) {
    const auto challenge = HeaderValue(rawHeaders, "WWW-Authenticate");
    if (!challenge) return {};
    // The key is searched in a lower-cased copy of equal length, so its offset also fits the
    // original, from which the realm is taken with its case kept.
    std::string lowered(*challenge);
    for (char& c : lowered) c = ascii::ToLower(c);
    const std::size_t key = lowered.find("realm=");
    if (key == std::string::npos) return {};
    std::string_view value = challenge->substr(key + 6);
    if (!value.empty() && value.front() == '"') {
        value.remove_prefix(1);
        return std::string(value.substr(0, value.find('"')));
    }
    return std::string(value.substr(0, value.find_first_of(", ")));
}

}  // namespace harvexa
