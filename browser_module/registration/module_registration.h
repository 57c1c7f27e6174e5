#pragma once

#include <functional>
#include <string>

#include "platform/com/hresult.h"

namespace harvexa::browser {

// What DllRegisterServer does for the module file at `module_path`: its classes and type
// library (which alone decide the result: S_OK or SELFREG_E_CLASS), the browser's entries,
// the empty error log (a file error goes to `show_file_error`), the registration program
// Tolvane beside the module and the native messaging host manifests for HarvexaHost there.
com::HRESULT RegisterBrowserModule(const std::string& module_path,
                                   const std::function<void(const std::string&)>& show_file_error);

// What DllUnregisterServer does for the module in `module_folder`: all of the above removed,
// Tolvane first, the settings left alone.
com::HRESULT UnregisterBrowserModule(const std::string& module_folder);

}  // namespace harvexa::browser
