#pragma once

#include <cstddef>
#include <string_view>

#include "platform/kernel_objects/file_descriptor.h"
#include "platform/kernel_objects/object_files.h"

namespace harvexa::kobj {

// The part every named object shares: a block of bytes that lives while any process holds it.
// Opening and closing run under the object's guard lock; an opener that finds no holder
// creates the block afresh, zero-filled. Open and Close are not to be called concurrently on
// one instance; Data() may be used from any thread while the object is open.
class HeldObject {
public:
    // Prepares a block this process has just created, before any other process can open it.
    using Initialiser = bool (*)(void* data);

    HeldObject() = default;
    ~HeldObject() { Close(); }
    HeldObject(HeldObject&& other) noexcept;
    HeldObject& operator=(HeldObject&& other) noexcept;
    HeldObject(const HeldObject&) = delete;
    HeldObject& operator=(const HeldObject&) = delete;

    // Creates the object when no process holds it, else opens the existing one (growing its
    // file when it is smaller than `size`). False on failure, with errno telling why.
    bool Open(ObjectKind kind, std::string_view name, std::size_t size, Initialiser initialise = nullptr);

    // Unmaps and lets go; the last holder to close removes the files.
    void Close();

    bool IsOpen() const { return data_ != nullptr; }
    bool Created() const { return created_; }
    void* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    FileDescriptor directory_;
    FileDescriptor holder_;
    ObjectFileNames files_;
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool created_ = false;
};

}  // namespace harvexa::kobj
