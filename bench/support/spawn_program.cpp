/*
 * Turns a list of strings into the null-terminated array posix_spawnp expects and returns the
 * child's pid without waiting for it to end.
 */
#include "bench/support/spawn_program.h"

#include <spawn.h>

extern char** environ;

namespace harvexa::bench {

pid_t SpawnProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // An empty argv leaves only the terminator, a size of 1, and gives -1 before anything is
    // started.
    if (args.size() < 2 || posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return pid;
}

}  // namespace harvexa::bench
