/*
 * Puts the module's classes, browser entries, error log and native host manifests in place, and
 * takes the same four away again. In both directions a step that fails does not stop the later
 * ones, and the class step alone sets the returned result.
 */
#include "browser_module/registration/module_registration.h"

#include "browser_module/extension_key/extension_identity.h"
#include "browser_module/registration/browser_entries.h"
#include "browser_module/registration/class_registration.h"
#include "browser_module/registration/native_host_manifests.h"
#include "shared/error_log/error_log.h"

namespace harvexa::browser {

com::HRESULT RegisterBrowserModule(const std::string& module_path,
                                   const std::function<void(const std::string&)>& show_file_error) {
    const com::HRESULT result = RegisterClasses(module_path) ? com::S_OK : com::SELFREG_E_CLASS;
    // `module_path` must contain a slash: "/opt/h/module.so" gives "/opt/h", without a slash at
    // its end, so the host path below adds its own.
    const std::string folder = module_path.substr(0, module_path.rfind('/'));
    WriteBrowserEntries(folder);
    CErrorLog log;
    if (!log.WriteEmpty(FinalLineEnding::Written)) show_file_error(log.FileError());
    WriteNativeHostManifests(folder + "/" + kNativeHostProgram);
    return result;
}

com::HRESULT UnregisterBrowserModule() {
    const com::HRESULT result = UnregisterClasses() ? com::S_OK : com::SELFREG_E_CLASS;
    DeleteBrowserEntries();
    CErrorLog().Delete();
    DeleteNativeHostManifests();
    return result;
}

}  // namespace harvexa::browser
