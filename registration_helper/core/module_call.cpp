#include "registration_helper/core/module_call.h"

#include <dlfcn.h>

#include "platform/com/hresult.h"

namespace harvexa::registration {
namespace {

using RegistrationExport = com::HRESULT (*)();

// The program's own folder comes first, as it is where the browser module writes Tolvane;
// a bare name then goes through the dynamic linker's search (LD_LIBRARY_PATH, the cache).
void* LoadModule(const std::string& folder, const std::string& module_file) {
    if (!folder.empty()) {
        if (void* handle = dlopen((folder + "/" + module_file).c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    }
    return dlopen(module_file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

ModuleCallOutcome CallModule(const std::string& folder, const std::string& module_file, const char* export_name) {
    void* handle = LoadModule(folder, module_file);
    if (handle == nullptr) return ModuleCallOutcome::ModuleNotLoaded;
    auto call = reinterpret_cast<RegistrationExport>(dlsym(handle, export_name));
    const ModuleCallOutcome outcome = call ? ModuleCallOutcome::Called : ModuleCallOutcome::ExportMissing;
    if (call) call();
    dlclose(handle);
    return outcome;
}

}  // namespace harvexa::registration
