/*
 * Loads modules on demand and hands out their class factories. GetClassObject looks the path up in
 * modules_, loads and registers the module when it is not there, then asks its entry point for the
 * factory. FreeUnused closes the modules that agree to go; it runs when its owner calls it, after
 * a refused factory and at destruction.
 */
#include "browser_module/host/loaded_modules.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace harvexa::host {
namespace {

constexpr std::uint32_t kErrorModNotFound = 126;
constexpr std::uint32_t kErrorBadExeFormat = 193;

// dlerror clears its message when read, so it is called once and its result kept.
std::string LastLoaderError() {
    const char* error = dlerror();
    return error != nullptr ? error : "unknown loader error";
}

}  // namespace

LoadedModules::~LoadedModules() {
    // Objects still held at exit may still run code of their module: leave them loaded.
    FreeUnused();
}

FactoryResult LoadedModules::GetClassObject(const std::string& path, const com::CLSID& clsid) {
    FactoryResult result;
    auto found = modules_.find(path);
    if (found == modules_.end()) {
        struct stat info {};
        // Only absolute paths pass, because dlopen searches the library directories for a name
        // without a slash. The stat call separates a missing file from one that exists but does
        // not load.
        if (path.empty() || path.front() != '/' || stat(path.c_str(), &info) != 0) {
            result.hr = com::HRESULT_FROM_WIN32(kErrorModNotFound);
            result.error = "The specified module could not be found: " + path;
            return result;
        }
        // RTLD_NOW makes unresolved symbols fail here and not in the middle of a later call;
        // RTLD_LOCAL keeps one module's symbols from resolving another's.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            result.hr = com::HRESULT_FROM_WIN32(kErrorBadExeFormat);
            result.error = "The module could not be loaded: " + LastLoaderError();
            return result;
        }
        Module module;
        module.handle = handle;
        module.get_class_object =
            reinterpret_cast<com::DllGetClassObjectFunction>(dlsym(handle, com::kDllGetClassObjectSymbol));
        module.can_unload_now =
            reinterpret_cast<com::DllCanUnloadNowFunction>(dlsym(handle, com::kDllCanUnloadNowSymbol));
        if (module.get_class_object == nullptr) {
            // The module is not in the map yet, so nothing else would close it.
            dlclose(handle);
            result.hr = com::CO_E_ERRORINDLL;
            result.error = "Error in the module: " + path + " has no DllGetClassObject";
            return result;
        }
        found = modules_.emplace(path, module).first;
        // Runs before the module is first asked for a class, and again if it is unloaded and later
        // reloaded.
        if (on_load_) on_load_(handle);
    }
    void* factory = nullptr;
    result.hr = found->second.get_class_object(&clsid, &com::IClassFactory::kIid, &factory);
    if (com::FAILED(result.hr)) {
        result.error = "The module refused to give the class factory";
        FreeUnused();
        return result;
    }
    result.factory = static_cast<com::IClassFactory*>(factory);
    return result;
}

void LoadedModules::FreeUnused() {
    for (auto it = modules_.begin(); it != modules_.end();) {
        // A module without DllCanUnloadNow can never say it is unused.
        if (it->second.can_unload_now != nullptr && it->second.can_unload_now() == com::S_OK) {
            dlclose(it->second.handle);
            // erase gives the next position, so the loop advances here without ++it.
            it = modules_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace harvexa::host
