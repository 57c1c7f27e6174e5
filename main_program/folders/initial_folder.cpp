/*
 * Picks the picker's starting text and tree folder from the same stored setting; they differ in
 * the fallback, so with nothing stored the text is empty while the tree starts at the documents
 * folder.
 */
#include "main_program/folders/initial_folder.h"

#include "platform/shell/known_folders.h"
#include "shared/settings/settings_names.h"

namespace harvexa {

std::string InitialDestinationText(const AppProfile& profile)
{
    return profile.GetProfileString(settings::kProfileSection, settings::kBrowseDir, "");
}

std::string InitialTreeFolder(const AppProfile& profile)
{
    const std::string documents = DocumentsFolder(FolderCreation::Create);
    if (documents.empty()) {
        return HomeFolderWithSlash();
    }
    return profile.GetProfileString(settings::kProfileSection, settings::kBrowseDir, documents);
}

}  // namespace harvexa
