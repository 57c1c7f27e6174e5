#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

namespace harvexa {

// Writes every byte to the open file `fd`, going on after short writes and interruptions.
// Returns 0, or the errno of the failure (EIO when the file takes no more bytes).
int WriteAll(int fd, std::string_view bytes);

// Writes `bytes` as the file `path` with `mode`, whole or not at all: they go into a new file
// beside it that then replaces it, so a reader sees the old file or the new one, never half,
// and a program that is running from the old file goes on running. True when written.
bool WriteFileWhole(const std::string& path, std::string_view bytes, mode_t mode);

}  // namespace harvexa
