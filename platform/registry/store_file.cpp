/*
 * Picks the path of the store file from the environment, makes the file and its folders ready, and
 * notices when the path may have moved. A path is meant to be prepared before the store is opened
 * there. StorePathWatch shares no state with the other functions, only the variable names.
 */
#include "platform/registry/store_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <tuple>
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

// Changed() walks this list in step with seen_, so both need the same length.
constexpr const char* kPathVariables[] = {"HARVEXA_REGISTRY", "XDG_CONFIG_HOME", "HOME"};

}  // namespace

std::string StorePath() {
    if (const char* named = std::getenv("HARVEXA_REGISTRY"); named != nullptr && *named != '\0') {
        return named;
    }
    return UserConfigFolder() + "/KorvoComputers/registry.sqlite";
}

long PrepareStoreFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "/a/b.sqlite" has its slash at 2 and needs folder "/a"; a bare name or a file directly under
    // "/" needs none.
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

bool StorePathWatch::Changed() {
    static_assert(std::size(kPathVariables) == std::tuple_size_v<decltype(seen_)>);
    bool changed = first_;
    first_ = false;
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        const char* value = std::getenv(kPathVariables[i]);
        std::optional<std::string>& seen = seen_[i];
        if (value == nullptr ? !seen.has_value() : seen.has_value() && std::strcmp(seen->c_str(), value) == 0) continue;
        // The loop goes on after a change so that the other variables are recorded too; otherwise
        // the next call would report them again.
        changed = true;
        if (value == nullptr) {
            seen.reset();
        } else {
            seen = value;
        }
    }
    return changed;
}

}  // namespace harvexa::reg
