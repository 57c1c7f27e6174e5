/*
 * Hands out a program file embedded in the module as raw bytes, and writes it to or deletes it
 * from the module's folder.
 */
#include "browser_module/registration_program/registration_program.h"

#include <unistd.h>

#include "platform/shell/write_all.h"

extern "C" const char harvexa_tolvane_begin[];
extern "C" const char harvexa_tolvane_end[];

namespace harvexa::browser {

std::string_view RegistrationProgramBytes() {
    // The length is the distance between the two symbols, so zero bytes within the program do not
    // cut it short.
    return std::string_view(harvexa_tolvane_begin, static_cast<std::size_t>(harvexa_tolvane_end - harvexa_tolvane_begin));
}

void WriteRegistrationProgram(const std::string& module_folder) {
    WriteFileWhole(module_folder + "/" + kRegistrationProgram, RegistrationProgramBytes(), 0755);
}

void DeleteRegistrationProgram(const std::string& module_folder) {
    unlink((module_folder + "/" + kRegistrationProgram).c_str());
}

}  // namespace harvexa::browser
