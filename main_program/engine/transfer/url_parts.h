#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/url_parse/afx_parse_url.h"

namespace harvexa {

// AfxParseURL as the transfer takes a URL: "scheme://[user[:password]@]server[:port][object]"
// of the http, https, ftp, file or gopher service; control characters come back
// percent-encoded in the object. Beyond what AfxParseURL refuses, no value for a URL without
// "//" after its scheme, an empty server ("http:///a") or port 0.
std::optional<ParsedUrl> ParseUrl(std::string_view url);

// "host:port", the key under which a session keeps what it learnt about a server.
std::string ServerKey(std::string_view server, std::uint16_t port);

}  // namespace harvexa
