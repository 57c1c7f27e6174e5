#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace harvexa {

// Internet service types as the class library numbers them.
enum class InetService : std::uint32_t {
    Ftp = 1,
    Gopher = 2,
    Http = 3,
    File = 0x1001,
    News = 0x1005,
    Nntp = 0x1006,
    Prospero = 0x1007,
    Telnet = 0x1008,
    Wais = 0x1009,
    Afs = 0x100A,
    Https = 0x100B,
};

struct ParsedUrl {
    InetService service = InetService::Http;
    std::string server;  // "" for file URLs
    std::string object;  // path and query, without the fragment; "/" at least
    std::uint16_t port = 0;  // the scheme's default when the URL names none; 0 for file
};

// Splits an absolute URL ("http://site:8080/a.zip?x=1"). Nothing for text that is no URL,
// has a scheme of no known service, or holds a NUL or control character.
std::optional<ParsedUrl> AfxParseURL(std::string_view url);

}  // namespace harvexa
