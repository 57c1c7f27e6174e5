/*
 * Keeps the export dialog's folder and file name in the settings between exports, and splits a
 * chosen path into the parts to write to and to remember.
 */
#include "main_program/picker/link_export.h"

#include "platform/shell/known_folders.h"
#include "shared/file_names/lower_case_extension.h"
#include "shared/settings/settings_key.h"

namespace harvexa {
ExportDialogStart ReadExportDialogStart()
{
    const RegistryKey key = SettingsKey();
    ExportDialogStart start;
    start.file_name = key.ReadString(settings::kListFileName, settings::kDefaultListFileName);
    start.folder = key.ReadString(settings::kExpPath, "");
    if (start.folder.empty()) {
        start.folder = DocumentsFolder(FolderCreation::DoNotCreate);
    }
    if (start.folder.empty()) {
        start.folder = key.ReadString(settings::kBrowseDir, "");
    }
    return start;
}

ExportTarget ExportTargetFor(const std::string& chosen_path)
{
    ExportTarget target;
    const std::size_t slash = chosen_path.rfind('/');
    // "/data/links" gives folder "/data/", name "links" and path "/data/links.txt", while
    // "/data/links.TXT" keeps its path. Without a slash the folder is empty, and once remembered
    // it makes the next dialog fall back to the documents folder.
    target.folder = slash == std::string::npos ? std::string() : chosen_path.substr(0, slash + 1);
    target.file_name = slash == std::string::npos ? chosen_path : chosen_path.substr(slash + 1);
    target.path = chosen_path;
    if (LowerCaseExtension(target.file_name) != "txt") {
        target.path += ".txt";
    }
    return target;
}

void RememberExport(const ExportTarget& target)
{
    const RegistryKey key = SettingsKey();
    key.WriteString(settings::kExpPath, target.folder);
    key.WriteString(settings::kListFileName, target.file_name);
}

}  // namespace harvexa
