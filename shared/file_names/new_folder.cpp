/*
 * Supports a create-folder dialog: it supplies the prompt, checks the typed name, words the
 * refusal, joins name and parent, and makes the folder. CreateNewFolder does no name check, so run
 * CheckFolderName first.
 */
#include "shared/file_names/new_folder.h"

#include <cerrno>
#include <sys/stat.h>

namespace harvexa {

FolderNameProblem CheckFolderName(std::string_view name)
{
    if (name.find_first_of("/\\:*?\"<>|") != std::string_view::npos) {
        return FolderNameProblem::ForbiddenCharacter;
    }
    return name.empty() ? FolderNameProblem::Empty : FolderNameProblem::None;
}

const char* FolderNameMessage(FolderNameProblem problem)
{
    switch (problem) {
    case FolderNameProblem::ForbiddenCharacter: return kForbiddenFolderNameMessage;
    case FolderNameProblem::Empty: return kEmptyFolderNameMessage;
    case FolderNameProblem::None: break;
    }
    return "";
}

std::string CreateFolderPrompt(std::string_view parent)
{
    return "Create new subfolder in folder:\r\n" + std::string(parent);
}

std::string NewFolderPath(std::string_view parent, std::string_view name)
{
    const std::string joined = std::string(parent) + "/" + std::string(name);
    std::string path;
    path.reserve(joined.size());
    for (std::size_t i = 0; i < joined.size(); ++i) {
        path.push_back(joined[i]);
        // Skips the second slash of a pair: "/" and "a" join to "//a" and give "/a". The skipped
        // slash starts no new pair, so "///" becomes "//".
        if (joined[i] == '/' && i + 1 < joined.size() && joined[i + 1] == '/') {
            ++i;
        }
    }
    return path;
}

NewFolderResult CreateNewFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0) {
        return NewFolderResult::Created;
    }
    // EEXIST also comes when a plain file has that name, so AlreadyExists does not prove there is
    // a folder.
    return errno == EEXIST ? NewFolderResult::AlreadyExists : NewFolderResult::Failed;
}

}  // namespace harvexa
