#pragma once

#include <cstddef>
#include <string_view>

#include "platform/kernel_objects/held_object.h"

namespace harvexa::kobj {

// A named block of shared memory in the user's namespace. It lives while any process holds
// it; a block created when nobody held it is zero-filled. Open and Close are not to be called
// concurrently on one instance; the bytes themselves are the callers' to synchronise.
class SharedMemory {
public:
    // Creates the block, or opens it when another holder has it; Created() tells which.
    // False on failure (an empty size included), with errno telling why.
    bool Open(std::string_view name, std::size_t size) { return object_.Open(ObjectKind::SharedMemory, name, size); }
    void Close() { object_.Close(); }

    bool IsOpen() const { return object_.IsOpen(); }
    // True when this Open made the block: no process held it before.
    bool Created() const { return object_.Created(); }
    // The page-aligned mapping of the whole block, `Size()` bytes; null while closed.
    void* Data() const { return object_.Data(); }
    std::size_t Size() const { return object_.Size(); }

private:
    HeldObject object_;
};

}  // namespace harvexa::kobj
