#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Readers of a response head kept as raw text: the status line and the header lines, each
// ending with "\r\n" or a bare "\n".
namespace harvexa {

// The value of the first header of that name (letter case ignored), without the blanks
// around it; no value when the header is absent.
std::optional<std::string_view> HeaderValue(std::string_view rawHeaders, std::string_view name);

// The new URL of a redirect: the text from 10 characters after the first exact "Location:"
// (name, colon, one blank) to the end of that line (its LF, without a CR before it). No
// value when there is no "Location:".
std::optional<std::string> FindRedirectLocation(std::string_view rawHeaders);

// The decimal value of a Content-Length header: 0 when absent, empty, not a number or
// beyond 64 bits.
std::uint64_t ContentLengthValue(std::optional<std::string_view> header);

// The first byte position of "bytes first-last/length"; no value when it has none.
std::optional<std::uint64_t> ContentRangeStart(std::string_view header);

// The realm of a WWW-Authenticate challenge, "" when it names none.
std::string AuthenticationRealm(std::string_view rawHeaders);

}  // namespace harvexa
