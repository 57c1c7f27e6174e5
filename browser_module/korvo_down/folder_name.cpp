/*
 * Joins the check of a typed folder name with its message, giving nullopt when CheckFolderName
 * finds no problem.
 */
#include "browser_module/korvo_down/folder_name.h"

#include "shared/file_names/new_folder.h"

namespace harvexa::browser {

std::optional<std::string> FolderNameRefusal(const std::string& name) {
    const FolderNameProblem problem = CheckFolderName(name);
    if (problem == FolderNameProblem::None) return std::nullopt;
    return FolderNameMessage(problem);
}

}  // namespace harvexa::browser
