#include "platform/kernel_objects/held_object.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace harvexa::kobj {
namespace {

bool LockFile(int fd, int operation) {
    while (flock(fd, operation) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// The guard file may be removed by a last holder while we wait for its lock, so the lock only
// counts when the name still leads to the file we locked.
FileDescriptor LockGuard(int directory, const std::string& name) {
    for (;;) {
        FileDescriptor guard(openat(directory, name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!guard || !LockFile(guard.get(), LOCK_EX)) return {};
        struct stat locked {}, current {};
        if (fstat(guard.get(), &locked) != 0) return {};
        if (fstatat(directory, name.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 && locked.st_dev == current.st_dev &&
            locked.st_ino == current.st_ino) {
            return guard;
        }
    }
}

// A new inode, so that whatever the previous life of the object left in its file is gone.
FileDescriptor CreateZeroFilled(int directory, const std::string& name, std::size_t size) {
    if (unlinkat(directory, name.c_str(), 0) != 0 && errno != ENOENT) return {};
    FileDescriptor data(openat(directory, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!data) return {};
    // The umask must not take the owner's write right: the next opener needs it.
    if (fchmod(data.get(), 0600) != 0 || ftruncate(data.get(), static_cast<off_t>(size)) != 0) return {};
    return data;
}

FileDescriptor OpenExisting(int directory, const std::string& name, std::size_t size) {
    FileDescriptor data(openat(directory, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!data) return {};
    struct stat info {};
    if (fstat(data.get(), &info) != 0) return {};
    // Mapping beyond the end of the file would fault on first touch.
    if (static_cast<std::size_t>(info.st_size) < size && ftruncate(data.get(), static_cast<off_t>(size)) != 0) return {};
    return data;
}

}  // namespace

HeldObject::HeldObject(HeldObject&& other) noexcept
    : directory_(std::move(other.directory_)),
      holder_(std::move(other.holder_)),
      files_(std::move(other.files_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      created_(std::exchange(other.created_, false)) {}

HeldObject& HeldObject::operator=(HeldObject&& other) noexcept {
    if (this != &other) {
        Close();
        directory_ = std::move(other.directory_);
        holder_ = std::move(other.holder_);
        files_ = std::move(other.files_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        created_ = std::exchange(other.created_, false);
    }
    return *this;
}

bool HeldObject::Open(ObjectKind kind, std::string_view name, std::size_t size, Initialiser initialise) {
    Close();
    if (size == 0) {
        errno = EINVAL;
        return false;
    }
    FileDescriptor directory(OpenObjectDirectory());
    if (!directory) return false;
    ObjectFileNames files = FileNamesFor(kind, name);
    const FileDescriptor guard = LockGuard(directory.get(), files.guard);
    if (!guard) return false;
    FileDescriptor holder(openat(directory.get(), files.holders.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!holder) return false;

    // Every holder keeps a shared lock and every exclusive attempt runs under the guard, so an
    // exclusive lock here proves that no process holds the object any more.
    const bool created = flock(holder.get(), LOCK_EX | LOCK_NB) == 0;
    const FileDescriptor data = created ? CreateZeroFilled(directory.get(), files.data, size)
                                        : OpenExisting(directory.get(), files.data, size);
    if (!data) return false;
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, data.get(), 0);
    if (mapping == MAP_FAILED) return false;
    if ((created && initialise != nullptr && !initialise(mapping)) || !LockFile(holder.get(), LOCK_SH | LOCK_NB)) {
        const int reason = errno;
        munmap(mapping, size);
        errno = reason;
        return false;
    }

    directory_ = std::move(directory);
    holder_ = std::move(holder);
    files_ = std::move(files);
    data_ = mapping;
    size_ = size;
    created_ = created;
    return true;
}

void HeldObject::Close() {
    if (data_ == nullptr) return;
    munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    created_ = false;
    // Converting our shared lock fails unless we are the last holder; either way it is gone.
    const FileDescriptor guard = LockGuard(directory_.get(), files_.guard);
    if (guard && flock(holder_.get(), LOCK_EX | LOCK_NB) == 0) {
        unlinkat(directory_.get(), files_.data.c_str(), 0);
        unlinkat(directory_.get(), files_.holders.c_str(), 0);
        unlinkat(directory_.get(), files_.guard.c_str(), 0);
    }
    holder_.Reset();
    directory_.Reset();
}

}  // namespace harvexa::kobj
