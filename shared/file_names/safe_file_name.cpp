/*
 * Replaces characters in a file name so that it names one entry in its folder, with the length
 * unchanged.
 */
#include "shared/file_names/safe_file_name.h"

namespace harvexa {
namespace {

bool IsUnsafeInFileName(char c) {
    switch (c) {
        case '/': case '*': case '?': case '"': case '<': case '>': case '|': case '\0':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string SafeFileName(std::string_view name) {
    // Needs its own case, since the loop below leaves dots alone; ".." gives "__".
    if (name == "." || name == "..") return std::string(name.size(), '_');
    std::string safe(name);
    for (char& c : safe) {
        if (IsUnsafeInFileName(c)) c = '_';
    }
    return safe;
}

std::string SafeLocalPath(std::string_view localPath) {
    const std::size_t slash = localPath.rfind('/');
    if (slash == std::string_view::npos) return SafeFileName(localPath);
    // The slash stays with the folder part: "/tmp/a?b" gives "/tmp/a_b".
    return std::string(localPath.substr(0, slash + 1)) + SafeFileName(localPath.substr(slash + 1));
}

}  // namespace harvexa
