#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace harvexa {

enum class ServiceType { Http, Https, Ftp, File, Gopher };

// A URL split the way the transfer needs it: service, server, port and object (the path
// with its query, always starting with "/").
struct UrlParts {
    ServiceType service = ServiceType::Http;
    std::string server;
    std::uint16_t port = 0;
    std::string object;
};

// "scheme://[user[:password]@]server[:port][object]" with a known scheme (letter case
// ignored); the port defaults by scheme (http 80, https 443, ftp 21, gopher 70). No value for
// anything else: a missing "//", an unknown scheme, an empty server, a bad port, a relative URL.
std::optional<UrlParts> ParseUrl(std::string_view url);

// "host:port", the key under which a session keeps what it learnt about a server.
std::string ServerKey(std::string_view server, std::uint16_t port);

}  // namespace harvexa
