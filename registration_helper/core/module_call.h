#pragma once

#include <string>

namespace harvexa::registration {

// What became of one call of a module's export; the caller only reports "Done" whatever it is.
enum class ModuleCallOutcome { Called, ModuleNotLoaded, ExportMissing };

// Loads `module_file` (a bare file name such as "Harvexa.so") from `folder` first, else by
// the library search path, calls its no-argument export `export_name` if it has one, and
// unloads it again. The export's result is not used.
ModuleCallOutcome CallModule(const std::string& folder, const std::string& module_file,
                             const char* export_name);

}  // namespace harvexa::registration
