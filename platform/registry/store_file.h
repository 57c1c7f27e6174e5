#pragma once

#include <string>

namespace harvexa::reg {

// Makes sure the store file can be opened: creates its missing folders (mode 0700) and the
// file itself (mode 0600) when absent. Returns a Win32 error code.
long PrepareStoreFile(const std::string& path);

}  // namespace harvexa::reg
