#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace harvexa::reg {

// Splits a backslash-separated subkey path into key names. One final backslash is
// allowed; any other empty name (a leading or doubled backslash) makes the path invalid.
// Returns false for an invalid path.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view>* names);

}  // namespace harvexa::reg
