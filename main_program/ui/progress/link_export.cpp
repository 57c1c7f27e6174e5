/*
 * Supplies the link export's start folder and proposed name from the settings, and writes the URLs
 * to the chosen file. A successful write stores the folder and name, which the next export's
 * dialog then starts from.
 */
#include "main_program/ui/progress/link_export.h"

#include <filesystem>

#include "platform/shell/known_folders.h"
#include "shared/link_list_file/link_list_file.h"
#include "shared/text/ascii_text.h"
#include "shared/settings/settings_key.h"

namespace harvexa::ui {

std::string ExportStartFolder()
{
    const RegistryKey key = SettingsKey();
    std::string folder = key.ReadString(settings::kExpPath, "");
    if (folder.empty()) folder = DocumentsFolder(FolderCreation::DoNotCreate);
    // Each step runs only while the folder is still empty, so a stored but empty value falls
    // through just like a missing one.
    if (folder.empty()) folder = key.ReadString(settings::kBrowseDir, HomeFolderWithSlash());
    return folder;
}

std::string ExportFileName()
{
    return SettingsKey().ReadString(settings::kListFileName, settings::kDefaultListFileName);
}

std::string WithTextExtension(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    // "links.TXT" stays as it is, while "links.csv" becomes "links.csv.txt".
    return ascii::ToLower(extension) == ".txt" ? path : path + ".txt";
}

std::optional<std::string> ExportLinks(const std::string& chosenPath, const std::vector<std::string>& urls)
{
    const LinkListWrite written = AppendLinkListFile(WithTextExtension(chosenPath), urls);
    if (!written.written) return written.file_error;
    // The name is remembered as chosen, without the added extension: "links" writes "links.txt"
    // but stores "links".
    const std::filesystem::path chosen(chosenPath);
    const RegistryKey key = SettingsKey();
    key.WriteString(settings::kExpPath, chosen.parent_path().string());
    key.WriteString(settings::kListFileName, chosen.filename().string());
    return std::nullopt;
}

}  // namespace harvexa::ui
