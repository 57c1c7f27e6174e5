#pragma once

#include <sys/types.h>

#include <string>

namespace harvexa {

// Creates the folder `path` and every missing folder above it, each with `mode` (less the
// umask); folders that exist are left as they are. Returns 0, or the errno of the first
// folder that could not be created.
int CreateFolders(const std::string& path, mode_t mode);

}  // namespace harvexa
