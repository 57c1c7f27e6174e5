#include "browser_module/korvo_down/folder_name.h"

namespace harvexa::browser {

std::optional<std::string> FolderNameRefusal(const std::string& name) {
    if (name.find_first_of("/\\:*?\"<>|") != std::string::npos) return kFolderNameCharactersRefused;
    if (name.empty()) return kFolderNameEmptyRefused;
    return std::nullopt;
}

}  // namespace harvexa::browser
