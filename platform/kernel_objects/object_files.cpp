/*
 * Turns object names into file names and opens the folder that holds them. The folder follows the
 * effective user ID, and the three files of an object share one base name, so that processes with
 * the same user, namespace, kind and name arrive at the same files.
 */
#include "platform/kernel_objects/object_files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harvexa::kobj {
namespace {

// Plain ASCII ranges, unlike isalnum, do not depend on the locale, so processes with different
// locales agree on the file name.
bool KeptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

const char* KindSuffix(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::SharedMemory: return ".shm";
        case ObjectKind::Event: return ".event";
        case ObjectKind::Mutex: return ".mutex";
    }
    return ".unknown";
}

}  // namespace

std::string EscapeForFileName(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        // A negative char would index before kHex; as unsigned, byte 0xE9 gives 14 and 9, written
        // "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (KeptAsIs(c)) {
            escaped += ch;
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

std::string ObjectDirectoryPath() {
    return "/dev/shm/harvexa-" + std::to_string(geteuid());
}

int OpenObjectDirectory() {
    const std::string path = ObjectDirectoryPath();
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    // Checked on the open descriptor and not on the path, so the folder examined is the one
    // returned.
    if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        // Set after close, which may change errno itself.
        errno = EACCES;
        return -1;
    }
    // Our own folder with a wider mode (a umask, a manual chmod) is narrowed, not refused.
    if ((info.st_mode & 0077) != 0 && fchmod(fd, 0700) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

ObjectFileNames FileNamesFor(ObjectKind kind, std::string_view name) {
    std::string base;
    if (const char* ns = std::getenv("HARVEXA_OBJECT_NAMESPACE"); ns != nullptr && *ns != '\0') {
        base = EscapeForFileName(ns) + ".";
    }
    // Namespace "t1", name "a/b" and kind Event give "t1.a%2Fb.event" as the base.
    base += EscapeForFileName(name);
    base += KindSuffix(kind);
    return {base + ".data", base + ".holders", base + ".guard"};
}

}  // namespace harvexa::kobj
