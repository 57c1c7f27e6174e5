#include "shared/link_handoff/main_program_start.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace harvexa {

std::string MainProgramPath(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    return path + "Harvexa";
}

bool StartMainProgram(const std::string& path) {
    std::string argument0 = path;
    char* argv[] = {argument0.data(), nullptr};
    pid_t pid = -1;
    // glibc reports a failed exec (missing file, no run bit, not a program) as the result.
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The browser host lives long: every program it starts is reaped, so none stays a zombie.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace harvexa
