#pragma once

#include <functional>
#include <string>

#include "platform/com/hresult.h"

namespace harvexa::browser {

// What DllRegisterServer does for the module file at `module_path`: its classes and type
// library (which alone decide the result: S_OK or SELFREG_E_CLASS), the browser's entries,
// the empty error log (a file error goes to `show_file_error`) and the native messaging host
// manifests for HarvexaHost beside the module.
com::HRESULT RegisterBrowserModule(const std::string& module_path,
                                   const std::function<void(const std::string&)>& show_file_error);

// What DllUnregisterServer does: all of the above removed, the settings left alone.
com::HRESULT UnregisterBrowserModule();

}  // namespace harvexa::browser
