#pragma once

#include <string>

#include "shared/settings/app_profile.h"

namespace harvexa {

// The destination box's text when the picker opens: "Browse Dir", else "".
std::string InitialDestinationText(const AppProfile& profile);

// The folder the tree selects once the picker runs: "Browse Dir", with the documents folder
// (created when missing) as its default; the home folder when there is no documents folder,
// and then "Browse Dir" is not read.
std::string InitialTreeFolder(const AppProfile& profile);

}  // namespace harvexa
