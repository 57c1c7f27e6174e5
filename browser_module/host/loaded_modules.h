#pragma once

// The in-process modules this host has loaded, each once, as the COM runtime keeps them: a
// module stays loaded while it says it cannot be unloaded.

#include <functional>
#include <map>
#include <string>

#include "platform/com/class_factory.h"
#include "platform/com/module_exports.h"

namespace harvexa::host {

struct FactoryResult {
    com::HRESULT hr = com::S_OK;
    com::IClassFactory* factory = nullptr;  // one reference, for the caller
    std::string error;
};

class LoadedModules {
public:
    // `on_load` sees each module's handle once it is loaded, to install what the host offers.
    explicit LoadedModules(std::function<void(void* handle)> on_load) : on_load_(std::move(on_load)) {}
    ~LoadedModules();
    LoadedModules(const LoadedModules&) = delete;
    LoadedModules& operator=(const LoadedModules&) = delete;

    // Loads the module at `path` if needed and asks it for the class factory of `clsid`.
    // A missing file gives HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), a file that does not load
    // HRESULT_FROM_WIN32(ERROR_BAD_EXE_FORMAT), a module without DllGetClassObject CO_E_ERRORINDLL.
    FactoryResult GetClassObject(const std::string& path, const com::CLSID& clsid);

    // Unloads every module whose DllCanUnloadNow answers S_OK (CoFreeUnusedLibraries).
    void FreeUnused();

    std::size_t size() const { return modules_.size(); }

private:
    struct Module {
        void* handle = nullptr;
        com::DllGetClassObjectFunction get_class_object = nullptr;
        com::DllCanUnloadNowFunction can_unload_now = nullptr;
    };

    std::function<void(void* handle)> on_load_;
    std::map<std::string, Module> modules_;
};

}  // namespace harvexa::host
