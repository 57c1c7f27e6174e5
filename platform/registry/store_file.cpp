#include "platform/registry/store_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "platform/registry/registry.h"
#include "platform/shell/create_folders.h"
#include "platform/shell/known_folders.h"

namespace harvexa::reg {
namespace {

long ErrorFromErrno(int error) {
    if (error == EACCES || error == EPERM || error == EROFS) return kErrorAccessDenied;
    return kErrorCantOpen;
}

}  // namespace

std::string StorePath() {
    if (const char* named = std::getenv("HARVEXA_REGISTRY"); named != nullptr && *named != '\0') {
        return named;
    }
    return UserConfigFolder() + "/KorvoComputers/registry.sqlite";
}

long PrepareStoreFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        if (const int error = CreateFolders(path.substr(0, slash), 0700); error != 0) return ErrorFromErrno(error);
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
