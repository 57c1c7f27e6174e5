#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// The main program "Harvexa" in `folder` (the folder of the module or program that hands off).
std::string MainProgramPath(std::string_view folder);

// Starts the program at `path` directly, with no arguments (never through a shell), and
// reaps it when it ends. False when it cannot be started: missing, not executable.
bool StartMainProgram(const std::string& path);

}  // namespace harvexa
