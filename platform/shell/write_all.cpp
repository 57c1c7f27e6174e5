/*
 * Writes bytes to a descriptor, or replaces a file through a temporary one that WriteAll fills.
 */
#include "platform/shell/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace harvexa {

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

bool WriteFileWhole(const std::string& path, std::string_view bytes, mode_t mode) {
    // The temporary file is in the same folder because rename cannot cross file systems; the
    // process id keeps other processes off its name.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // The creation mode passed the umask; the file gets exactly the mode asked for.
    const bool written = WriteAll(fd, bytes) == 0 && fchmod(fd, mode) == 0;
    // Closing comes first so that the descriptor is released even after a failed write, and an
    // error reported only at close still stops the rename.
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace harvexa
