#pragma once

#include <string>
#include <vector>

namespace harvexa {

// Starts `arguments[0]` (looked up on PATH) with the rest of `arguments` as its argument
// vector, never through a shell, and reaps it in the background when it ends. False when it
// could not be started.
bool StartProgram(const std::vector<std::string>& arguments);

}  // namespace harvexa
