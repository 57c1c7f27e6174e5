#include "main_program/engine/transfer/url_parts.h"

#include <array>
#include <utility>

#include "main_program/engine/transfer/ascii_case.h"

namespace harvexa {
namespace {

struct Scheme {
    std::string_view name;
    ServiceType service;
    std::uint16_t default_port;
};

constexpr std::array<Scheme, 5> kSchemes = {{
    {"http", ServiceType::Http, 80},
    {"https", ServiceType::Https, 443},
    {"ftp", ServiceType::Ftp, 21},
    {"file", ServiceType::File, 0},
    {"gopher", ServiceType::Gopher, 70},
}};

std::optional<std::uint16_t> ParsePort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<UrlParts> ParseUrl(std::string_view url) {
    const std::size_t separator = url.find("://");
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string_view scheme_name = url.substr(0, separator);
    const Scheme* scheme = nullptr;
    for (const Scheme& candidate : kSchemes) {
        if (EqualsIgnoringAsciiCase(candidate.name, scheme_name)) scheme = &candidate;
    }
    if (scheme == nullptr) return std::nullopt;

    const std::string_view rest = url.substr(separator + 3);
    const std::size_t authority_end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authority_end);
    std::string_view object = authority_end == std::string_view::npos ? std::string_view{} : rest.substr(authority_end);

    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);

    UrlParts parts;
    parts.service = scheme->service;
    parts.port = scheme->default_port;
    std::string_view host = authority;
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        const auto port = ParsePort(authority.substr(colon + 1));
        if (!port) return std::nullopt;
        parts.port = *port;
        host = authority.substr(0, colon);
    }
    if (host.empty() && scheme->service != ServiceType::File) return std::nullopt;

    parts.server = std::string(host);
    parts.object = object.empty() || object.front() != '/' ? "/" + std::string(object) : std::string(object);
    return parts;
}

std::string ServerKey(std::string_view server, std::uint16_t port) {
    return std::string(server) + ":" + std::to_string(port);
}

}  // namespace harvexa
