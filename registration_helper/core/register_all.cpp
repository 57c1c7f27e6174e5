/*
 * Runs one named export in each listed module, in list order. The outcome of each call is dropped,
 * so a module that fails to load does not keep the next one from its turn.
 */
#include "registration_helper/core/register_all.h"

#include "registration_helper/core/module_call.h"

namespace harvexa::registration {
namespace {

void CallEveryModule(const std::string& program_folder, const char* export_name) {
    for (const char* module_file : kRegisteredModules) CallModule(program_folder, module_file, export_name);
}

}  // namespace

void RegisterAll(const std::string& program_folder) { CallEveryModule(program_folder, "DllRegisterServer"); }

void UnregisterAll(const std::string& program_folder) { CallEveryModule(program_folder, "DllUnregisterServer"); }

}  // namespace harvexa::registration
