#pragma once

#include <optional>
#include <string>

namespace harvexa::browser {

inline constexpr char kCreateDirectoryTitle[] = "   Create Directory";
inline constexpr char kCreateDirectoryPrompt[] = "Create new subfolder in folder:\r\n";
inline constexpr char kNewFolderName[] = "New Folder";
inline constexpr char kFolderNameCharactersRefused[] =
    "A folder name cannot contain any of the following characters:\r\n/ \\ : * ? \" < > |";
inline constexpr char kFolderNameEmptyRefused[] = "A folder name cannot be empty";

// Why a name typed into "   Create Directory" cannot be used, or nothing when it can.
std::optional<std::string> FolderNameRefusal(const std::string& name);

}  // namespace harvexa::browser
