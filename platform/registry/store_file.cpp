#include "platform/registry/store_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/registry/registry.h"

namespace harvexa::reg {
namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

long ErrorFromErrno(int error) {
    if (error == EACCES || error == EPERM || error == EROFS) return kErrorAccessDenied;
    return kErrorCantOpen;
}

long CreateFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        struct stat info {};
        const bool exists = stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        if (!exists && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return ErrorFromErrno(errno);
        if (slash == std::string::npos) return kErrorSuccess;
    }
}

}  // namespace

std::string StorePath() {
    if (const char* named = std::getenv("HARVEXA_REGISTRY"); named != nullptr && *named != '\0') {
        return named;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    const std::string base = config != nullptr && *config == '/' ? config : HomeFolder() + "/.config";
    return base + "/KorvoComputers/registry.sqlite";
}

long PrepareStoreFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        if (const long error = CreateFolders(path.substr(0, slash)); error != kErrorSuccess) return error;
    }
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file we may only read still serves reads.
        if (errno == EACCES && access(path.c_str(), R_OK) == 0) return kErrorSuccess;
        return ErrorFromErrno(errno);
    }
    close(fd);
    return kErrorSuccess;
}

}  // namespace harvexa::reg
