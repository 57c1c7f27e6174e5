/*
 * Cuts the disk path out of a file URL after decoding it.
 */
#include "main_program/engine/size_query/local_file_url.h"

#include "shared/file_names/percent_decoding.h"

namespace harvexa {

std::string LocalPathOfFileUrl(std::string_view url) {
    constexpr std::size_t kSchemeLength = 7;  // "file://"
    const std::string decoded = PercentDecode(url);
    // The scheme is not checked: the first seven characters are skipped whatever they are.
    if (decoded.size() <= kSchemeLength) return {};
    const std::size_t slash = decoded.find('/', kSchemeLength);
    return slash == std::string::npos ? std::string() : decoded.substr(slash);
}

}  // namespace harvexa
