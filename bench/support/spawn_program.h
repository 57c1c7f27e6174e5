#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace harvexa::bench {

// Starts argv[0] (looked up in PATH) with this process's environment; its pid, or -1.
pid_t SpawnProgram(const std::vector<std::string>& argv);

}  // namespace harvexa::bench
