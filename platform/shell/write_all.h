#pragma once

#include <string_view>

namespace harvexa {

// Writes every byte to the open file `fd`, going on after short writes and interruptions.
// Returns 0, or the errno of the failure (EIO when the file takes no more bytes).
int WriteAll(int fd, std::string_view bytes);

}  // namespace harvexa
