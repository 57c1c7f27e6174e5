/*
 * Sorts errno values into a few sentences that name the path, with a general one for numbers
 * outside the groups. The intent changes the answer for ENOENT alone, because creating a file
 * fails that way when a folder above it is missing.
 */
#include "platform/shell/file_error_message.h"

#include <cerrno>

namespace harvexa {

std::string FileErrorMessage(int error_number, std::string_view path, FileOpenIntent intent) {
    const std::string name(path);
    switch (error_number) {
        case ENOENT:
            if (intent == FileOpenIntent::Read) return name + " was not found.";
            return name + " contains an invalid path.";
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return name + " contains an invalid path.";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return "Access to " + name + " was denied.";
        case EMFILE:
        case ENFILE:
            return name + " could not be opened because there are too many open files.";
        // A non-blocking flock fails with this number when the lock is held through another open
        // file.
        case EWOULDBLOCK:
            return "A sharing violation occurred while accessing " + name + ".";
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "Disk full while accessing " + name + ".";
        case EIO:
            return "A hardware I/O error was reported while accessing " + name + ".";
        default:
            return "An unexpected error occurred while accessing " + name + ".";
    }
}

}  // namespace harvexa
