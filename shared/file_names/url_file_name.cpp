/*
 * Cuts the raw URL after its last slash: "/a/b%20c?x=1" gives "b%20c?x=1".
 */
#include "shared/file_names/url_file_name.h"

namespace harvexa {

std::string UrlFileName(std::string_view url) {
    const std::size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

}  // namespace harvexa
