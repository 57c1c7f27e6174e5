/*
 * Finds the last slash only after decoding the whole URL: "a%2Fb.zip" becomes "a/b.zip" and gives
 * "b.zip".
 */
#include "shared/file_names/file_name_from_url.h"

#include "shared/file_names/percent_decoding.h"

namespace harvexa {

std::string FileNameFromUrl(std::string_view url) {
    const std::string decoded = PercentDecode(url);
    const std::size_t slash = decoded.rfind('/');
    return slash == std::string::npos ? decoded : decoded.substr(slash + 1);
}

}  // namespace harvexa
