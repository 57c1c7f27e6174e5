#pragma once

#include <array>
#include <string>

namespace harvexa::registration {

// The modules Tolvane registers, in the order it calls them.
inline constexpr std::array<const char*, 2> kRegisteredModules = {"Harvexa.so", "HarvexaBar.so"};

// "Register All" and "Unreg All": DllRegisterServer or DllUnregisterServer of every module,
// each looked up in `program_folder` first. A missing module or export is passed over.
void RegisterAll(const std::string& program_folder);
void UnregisterAll(const std::string& program_folder);

}  // namespace harvexa::registration
