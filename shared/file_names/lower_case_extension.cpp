/*
 * Keeps only what follows the last dot: "a.tar.GZ" gives "gz", "name." gives "".
 */
#include "shared/file_names/lower_case_extension.h"

#include "shared/text/ascii_text.h"

namespace harvexa {

std::string LowerCaseExtension(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string() : ascii::ToLower(fileName.substr(dot + 1));
}

}  // namespace harvexa
