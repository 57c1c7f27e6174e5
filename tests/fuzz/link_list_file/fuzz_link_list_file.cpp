#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "shared/url_parse/afx_parse_url.h"
#include "shared/link_list_file/link_list_file.h"

// Every URL read back is one trimmed line of the input holding an http, https or file
// URL that parses again the same way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream file(bytes);
    for (const auto& url : harvexa::ReadLinkListFile(file)) {
        if (url.empty() || url.find_first_of("\r\n") != std::string::npos || url.find('\0') != std::string::npos) {
            __builtin_trap();
        }
        if (std::string_view(" \t\v\f").find(url.front()) != std::string_view::npos ||
            std::string_view(" \t\v\f").find(url.back()) != std::string_view::npos) {
            __builtin_trap();
        }
        if (bytes.find(url) == std::string::npos) __builtin_trap();
        const auto parsed = harvexa::AfxParseURL(url);
        if (!parsed || (parsed->service != harvexa::InetService::Http && parsed->service != harvexa::InetService::Https &&
                        parsed->service != harvexa::InetService::File)) {
            __builtin_trap();
        }
    }
    return 0;
}
