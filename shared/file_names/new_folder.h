#pragma once

#include <string>
#include <string_view>

namespace harvexa {

enum class FolderNameProblem { None, ForbiddenCharacter, Empty };

inline constexpr const char* kForbiddenFolderNameMessage =
    "A folder name cannot contain any of the following characters:\r\n/ \\ : * ? \" < > |";
inline constexpr const char* kEmptyFolderNameMessage = "A folder name cannot be empty";
inline constexpr const char* kNewFolderDefaultName = "New Folder";

// A name is refused when it holds one of / \ : * ? " < > | or is empty; the first problem
// found in that order counts.
FolderNameProblem CheckFolderName(std::string_view name);

// The message for `problem` ("" for None).
const char* FolderNameMessage(FolderNameProblem problem);

// The prompt of the "Create Folder" dialog for `parent`.
std::string CreateFolderPrompt(std::string_view parent);

// parent '/' name, then every pair of slashes made one (a parent of "/" or with a final
// '/' gives no double slash).
std::string NewFolderPath(std::string_view parent, std::string_view name);

enum class NewFolderResult { Created, AlreadyExists, Failed };

// Creates the one folder `path` (its parent must exist), with the permissions the user's
// umask leaves.
NewFolderResult CreateNewFolder(const std::string& path);

}  // namespace harvexa
