#include "main_program/engine/transfer/url_parts.h"

#include "main_program/engine/transfer/percent_encoding.h"

namespace harvexa {
namespace {

bool IsTransferService(InetService service) {
    switch (service) {
        case InetService::Http:
        case InetService::Https:
        case InetService::Ftp:
        case InetService::File:
        case InetService::Gopher:
            return true;
        default:
            return false;
    }
}

// The request sends control characters of the object percent-encoded; AfxParseURL refuses
// them as written, so they are encoded before it reads the URL.
bool IsControlCharacter(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

std::optional<ParsedUrl> ParseUrl(std::string_view url) {
    // libcurl reads "http:/site" and "http:///site" as "http://site": the transfer takes
    // the server only from an authority written out in full.
    const std::size_t separator = url.find("://");
    if (separator == std::string_view::npos || url.substr(0, separator).find_first_of("/?#") != std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<ParsedUrl> parsed = AfxParseURL(PercentEncodeBytes(url, IsControlCharacter));
    if (!parsed || !IsTransferService(parsed->service)) return std::nullopt;
    if (parsed->service != InetService::File) {
        if (url.substr(separator + 3).starts_with('/') || parsed->port == 0) return std::nullopt;
    }
    return parsed;
}

std::string ServerKey(std::string_view server, std::uint16_t port) {
    return std::string(server) + ":" + std::to_string(port);
}

}  // namespace harvexa
