/*
 * Maps an eight-byte file that processes using the same store share, and treats it as one atomic
 * counter; when it cannot be mapped, Current has no value and CountWrite does nothing.
 */
#include "platform/registry/store_changes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace harvexa::reg {

bool StoreChanges::Open(const std::string& store_path) {
    Close();
    const int fd = open((store_path + "-changes").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat info {};
    // A file of another size was not made by us: left alone, reads use transactions.
    const bool usable = fstat(fd, &info) == 0 &&
                        (info.st_size == sizeof(std::uint64_t) ||
                         (info.st_size == 0 && ftruncate(fd, sizeof(std::uint64_t)) == 0));
    void* mapped = usable ? mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (mapped == MAP_FAILED) return false;
    count_ = static_cast<std::uint64_t*>(mapped);
    return true;
}

void StoreChanges::Close() {
    if (count_ == nullptr) return;
    munmap(count_, sizeof(std::uint64_t));
    count_ = nullptr;
}

std::optional<std::uint64_t> StoreChanges::Current() const {
    if (count_ == nullptr) return std::nullopt;
    // Other processes may change the count at any moment, so it is accessed atomically. A new file
    // starts at 0, since ftruncate fills with zeros.
    return std::atomic_ref<std::uint64_t>(*count_).load();
}

void StoreChanges::CountWrite() {
    if (count_ != nullptr) std::atomic_ref<std::uint64_t>(*count_).fetch_add(1);
}

}  // namespace harvexa::reg
