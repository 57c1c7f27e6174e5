/*
 * Cuts the path at its last slash first and looks for the dot only after it, so a dot in a folder
 * name never starts an extension.
 */
#include "main_program/engine/existing_file/path_parts.h"

namespace harvexa {

CPathParts::CPathParts(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    folder_ = path.substr(0, name_start);
    const std::string_view file_name = path.substr(name_start);
    const std::size_t dot = file_name.rfind('.');
    // Without a dot, npos takes the whole file name.
    name_ = file_name.substr(0, dot);
    if (dot != std::string_view::npos) extension_ = file_name.substr(dot);
}

}  // namespace harvexa
