/*
 * Names the application after its running file, so renaming the file changes the name; without a
 * path a fixed name serves.
 */
#include "main_program/ui/common/application_name.h"

#include <filesystem>

#include "platform/shell/known_folders.h"

namespace harvexa::ui {

std::string ApplicationName()
{
    const std::string program = ProgramPath();
    if (program.empty()) {
        return "Harvexa";
    }
    return std::filesystem::path(program).stem().string();
}

}  // namespace harvexa::ui
