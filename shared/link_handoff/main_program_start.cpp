#include "shared/link_handoff/main_program_start.h"

#include "platform/shell/start_program.h"

namespace harvexa {

std::string MainProgramPath(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    return path + "Harvexa";
}

// A path with a slash is started as it is, never looked up on PATH.
bool StartMainProgram(const std::string& path) { return StartProgram({path}); }

}  // namespace harvexa
