/*
 * Makes the missing folders from the top down, since mkdir creates one level at a time: /a/b gives
 * /a, then /a/b.
 */
#include "platform/shell/create_folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace harvexa {

int CreateFolders(const std::string& path, mode_t mode) {
    // Starting at 1 skips the root slash.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        struct stat info {};
        const bool exists = stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        if (!exists && mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) return 0;
    }
}

}  // namespace harvexa
