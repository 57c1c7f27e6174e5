#pragma once

#include <optional>
#include <string>

namespace harvexa::browser {

// Why a name typed into "   Create Directory" cannot be used (the box text), or nothing when it can.
std::optional<std::string> FolderNameRefusal(const std::string& name);

}  // namespace harvexa::browser
