#include "main_program/picker/link_export.h"

#include "platform/shell/known_folders.h"
#include "shared/settings/settings_key.h"
#include "shared/text/ascii_text.h"

namespace harvexa {
namespace {

// The text after the file name's last '.', as the file dialog reports an extension.
std::string LowerCaseExtension(const std::string& file_name)
{
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string::npos) {
        return "";
    }
    return ascii::ToLower(std::string_view(file_name).substr(dot + 1));
}

}  // namespace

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
