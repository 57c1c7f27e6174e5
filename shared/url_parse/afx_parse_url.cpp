#include "shared/url_parse/afx_parse_url.h"

#include <curl/curl.h>

#include <memory>
#include <utility>

namespace harvexa {
namespace {

struct UrlHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

std::optional<InetService> ServiceOfScheme(std::string_view scheme) {
    constexpr std::pair<std::string_view, InetService> kServices[] = {
        {"http", InetService::Http},     {"https", InetService::Https},   {"ftp", InetService::Ftp},
        {"file", InetService::File},     {"gopher", InetService::Gopher}, {"news", InetService::News},
        {"nntp", InetService::Nntp},     {"telnet", InetService::Telnet}, {"wais", InetService::Wais},
        {"prospero", InetService::Prospero}, {"afs", InetService::Afs},
    };
    for (const auto& [name, service] : kServices) {
        if (name == scheme) return service;
    }
    return std::nullopt;
}

// One part of the parsed URL; "" when the URL has none.
std::string Part(CURLU* handle, CURLUPart part, unsigned int flags = 0) {
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || text == nullptr) return "";
    std::string value(text);
    curl_free(text);
    return value;
}

}  // namespace

std::optional<ParsedUrl> AfxParseURL(std::string_view url) {
    // libcurl reads a C string: an embedded NUL would hide the rest of the text from it.
    if (url.find('\0') != std::string_view::npos) return std::nullopt;
    UrlHandle handle(curl_url());
    if (!handle) return std::nullopt;
    // Spaces and dot segments are taken as written, as the browser would hand them over.
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE | CURLU_PATH_AS_IS) != CURLUE_OK) {
        return std::nullopt;
    }
    const auto service = ServiceOfScheme(Part(handle.get(), CURLUPART_SCHEME));
    if (!service) return std::nullopt;

    ParsedUrl parsed;
    parsed.service = *service;
    parsed.server = Part(handle.get(), CURLUPART_HOST);
    parsed.object = Part(handle.get(), CURLUPART_PATH);
    // Appended rather than assigned: GCC 12 takes the assignment of a literal for an overlapping copy.
    if (parsed.object.empty()) parsed.object.push_back('/');
    if (const std::string query = Part(handle.get(), CURLUPART_QUERY); !query.empty()) parsed.object += "?" + query;
    const std::string port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    parsed.port = port.empty() ? 0 : static_cast<std::uint16_t>(std::stoul(port));
    return parsed;
}

}  // namespace harvexa
