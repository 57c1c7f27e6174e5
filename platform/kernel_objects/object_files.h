#pragma once

// Where the named objects live: one private folder per user in /dev/shm, three files per object.
// See docs/named-objects.md.

#include <string>
#include <string_view>

namespace harvexa::kobj {

// Blocks, events and mutexes have separate name spaces: the kind is part of every file name.
enum class ObjectKind { SharedMemory, Event, Mutex };

// Letters, digits, '-' and '_' stay as they are; every other byte becomes %XX. No name can
// then reach another folder ('/', '.', "..") and two different names never share a file.
std::string EscapeForFileName(std::string_view text);

// /dev/shm/harvexa-<uid>: memory-backed, like the page-file backed blocks of the original.
std::string ObjectDirectoryPath();

// Opens the per-user folder, creating it with mode 0700 when missing. A folder that is not a
// real directory or belongs to another user is refused; our own folder with a wider mode is
// narrowed to 0700. Returns a descriptor, or -1 with errno set.
int OpenObjectDirectory();

// The files of one object inside that folder.
struct ObjectFileNames {
    std::string data;     // the object's bytes, mapped by every holder
    std::string holders;  // every holder keeps a shared flock on its own open of it
    std::string guard;    // exclusive flock while an object is being opened or closed
};

// Names the files after HARVEXA_OBJECT_NAMESPACE as it is set now (when set and not empty),
// the kind and the object's name: "<namespace>.<name>.<kind>.<role>", each part escaped.
ObjectFileNames FileNamesFor(ObjectKind kind, std::string_view name);

}  // namespace harvexa::kobj
