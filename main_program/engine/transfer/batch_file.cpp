/*
 * Writes a block of bytes to a file, or finds the length a resumed download starts from. Each call
 * opens and closes the file itself, so only the file on disk carries over between calls. Errors
 * come back as message text.
 */
#include "main_program/engine/transfer/batch_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "main_program/engine/transfer/message_text.h"
#include "platform/shell/file_error_message.h"
#include "platform/shell/write_all.h"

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
    // Reached only by a value outside the enum; it neither creates nor truncates a file.
    return O_WRONLY | O_APPEND | O_CLOEXEC;
}

}  // namespace

std::optional<std::string> WriteBatch(const std::string& path, BatchOpen how, const char* data, std::size_t size) {
    const FileOpenIntent intent = how == BatchOpen::AppendExisting ? FileOpenIntent::Read : FileOpenIntent::Create;
    const int fd = ::open(path.c_str(), OpenFlags(how), 0666);
    if (fd < 0) return FileMessage(errno, path, intent);
    // The error number is held in a variable, so the close below cannot overwrite it.
    if (const int error = WriteAll(fd, std::string_view(data, size)); error != 0) {
        ::close(fd);
        return FileMessage(error, path, FileOpenIntent::Create);
    }
    // Some file systems report a failed write only at close. An interrupted close is not counted
    // as a failure.
    if (::close(fd) != 0 && errno != EINTR) return FileMessage(errno, path, FileOpenIntent::Create);
    return std::nullopt;
}

ResumeLength LengthForResume(const std::string& path) {
    ResumeLength result;
    // Without O_TRUNC an existing file keeps its bytes, and a missing one is created with length
    // 0. Opening for writing also shows a write-protected file before the transfer.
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
