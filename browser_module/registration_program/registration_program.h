#pragma once

#include <string>
#include <string_view>

namespace harvexa::browser {

inline constexpr char kRegistrationProgram[] = "Tolvane";

// The whole file of the registration program this module carries.
std::string_view RegistrationProgramBytes();

// Writes it as `module_folder`/Tolvane with its run bit, created or replaced (also while a
// copy runs from it). When the file cannot be written nothing is left and nothing is said.
void WriteRegistrationProgram(const std::string& module_folder);
// Deletes that file; a copy that runs from it goes on running. Errors are ignored.
void DeleteRegistrationProgram(const std::string& module_folder);

}  // namespace harvexa::browser
