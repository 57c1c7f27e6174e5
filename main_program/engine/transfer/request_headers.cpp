/*
 * Works out the referer of a request and formats the header lines that carry it, as plain text
 * work without shared state.
 */
#include "main_program/engine/transfer/request_headers.h"

namespace harvexa {

std::string SyntheticReferer(std::string_view referringUrl) {
    const std::size_t slash = referringUrl.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : referringUrl.substr(0, slash);
    return std::string(folder) + "/index.html";
}

std::string TransferReferer(std::string_view storedReferer, std::string_view referringUrl) {
    if (!storedReferer.empty() && storedReferer.substr(0, 4) != "file") return std::string(storedReferer);
    return SyntheticReferer(referringUrl);
}

std::vector<std::string> RequestHeaderLines(std::string_view referer, std::uint64_t rangeFrom) {
    std::vector<std::string> lines;
    lines.reserve(4);
    if (rangeFrom > 0) lines.push_back("Range: bytes=" + std::to_string(rangeFrom) + "-");
    lines.emplace_back("Accept: */*");
    lines.emplace_back("User-Agent: Download Harvexa 2.2");
    // With no line break find_first_of returns npos, and substr then keeps the whole referer.
    lines.push_back("Referer: " + std::string(referer.substr(0, referer.find_first_of("\r\n"))));
    return lines;
}

}  // namespace harvexa
