#pragma once

#include <string>

namespace harvexa::registration {

// The one line that tells a user how to bring the extension beside the modules into the
// browser: an unpacked extension can only be loaded by the user (see docs/install.md).
std::string ExtensionInstruction(const std::string& program_folder);

}  // namespace harvexa::registration
