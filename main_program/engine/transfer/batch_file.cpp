#include "main_program/engine/transfer/batch_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "main_program/engine/transfer/message_text.h"
#include "platform/shell/file_error_message.h"

namespace harvexa {
namespace {

std::string FileMessage(int error, const std::string& path, FileOpenIntent intent) {
    return CutAtCharacterBoundary(FileErrorMessage(error, path, intent), kMessageLength);
}

int OpenFlags(BatchOpen how) {
    switch (how) {
        case BatchOpen::CreateOrTruncate:
            return O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
        case BatchOpen::AppendExisting:
            return O_WRONLY | O_APPEND | O_CLOEXEC;
        case BatchOpen::AppendOrCreate:
            return O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    }
    return O_WRONLY | O_APPEND | O_CLOEXEC;
}

}  // namespace

std::optional<std::string> WriteBatch(const std::string& path, BatchOpen how, const char* data, std::size_t size) {
    const FileOpenIntent intent = how == BatchOpen::AppendExisting ? FileOpenIntent::Read : FileOpenIntent::Create;
    const int fd = ::open(path.c_str(), OpenFlags(how), 0666);
    if (fd < 0) return FileMessage(errno, path, intent);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return FileMessage(error, path, FileOpenIntent::Create);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && errno != EINTR) return FileMessage(errno, path, FileOpenIntent::Create);
    return std::nullopt;
}

ResumeLength LengthForResume(const std::string& path) {
    ResumeLength result;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        result.error = FileMessage(errno, path, FileOpenIntent::Create);
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.error = FileMessage(errno, path, FileOpenIntent::Create);
    } else {
        result.length = static_cast<std::uint64_t>(status.st_size);
    }
    ::close(fd);
    return result;
}

}  // namespace harvexa
