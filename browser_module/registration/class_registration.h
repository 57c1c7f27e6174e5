#pragma once

#include <string>

namespace harvexa::browser {

// The module's two classes and its type library under HKEY_CLASSES_ROOT, pointing at
// `module_path`. Each class's "CLSID\{...}" key is replaced whole; the ProgID keys are
// written over. True when every entry was written.
bool RegisterClasses(const std::string& module_path);
// Deletes what RegisterClasses wrote; "CLSID" itself stays. True when nothing of it is left.
bool UnregisterClasses();

}  // namespace harvexa::browser
