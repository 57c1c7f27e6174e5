/*
 * Gathers links for a page script and hands them off, beside helpers for folders, settings, sounds
 * and the error log. Links come singly through AddURL, out of HTML through AddHTMLPlain, or from a
 * file through ImportURLs, which replaces the list; DisplayList and ImportURLs both lead to
 * HandOff. Two flags carry state between calls: imported_ makes the next DisplayList skip its
 * hand-off, and highlighted_ picks the message for an empty list. Settings are read from and
 * written to the settings key at the time of the call.
 */
#include "browser_module/korvo_down/korvo_down.h"

#include "browser_module/korvo_down/folder_name.h"
#include "browser_module/korvo_down/folder_tree.h"
#include "browser_module/korvo_down/korvo_down_members.h"
#include "browser_module/korvo_down/module_services.h"
#include "platform/shell/known_folders.h"
#include "platform/shell/start_program.h"
#include "shared/channels/field_text.h"
#include "shared/error_log/error_log.h"
#include "shared/file_names/new_folder.h"
#include "shared/link_handoff/handoff_writer.h"
#include "shared/link_handoff/main_program_start.h"
#include "shared/link_list_file/link_list_file.h"
#include "shared/links/file_type_filter.h"
#include "shared/links/link_parser.h"
#include "shared/settings/settings_key.h"

namespace harvexa::browser {

namespace {

// Routes the messages of HandOffLinks to the module's dialogs; it holds no state, so HandOff
// creates one per call.
class HandoffMessages final : public IHandoffMessages {
public:
    void ShowMessage(const std::string& text) override { Dialogs().ShowMessage(text, Caption::ModuleName); }
};

// The folder of `path` with its final '/', and the name after it.
std::pair<std::string, std::string> SplitFolderAndName(const std::string& path) {
    // "/tmp/lists/a.txt" gives "/tmp/lists/" and "a.txt"; a bare "a.txt" gives an empty folder.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

KorvoDown::KorvoDown() : DispatchObject(KorvoDownMembers()), log_path_("file://" + CErrorLog::LogFilePath()) {}

com::HRESULT KorvoDown::InterfaceSupportsErrorInfo(const com::IID& iid) {
    return iid == IKorvoDown::kIid ? com::S_OK : com::S_FALSE;
}

void KorvoDown::AddURL(const std::string& url) {
    // A link the filter does not match is dropped without a message; a repeated link is added
    // again.
    if (MatchesFileTypeFilter(url, FilterModule::BrowserModule)) links_.push_back(url);
}

void KorvoDown::ClearList() {
    links_.clear();
    // Reset with the list, or a later empty page would be reported as a selection without links.
    highlighted_ = false;
}

void KorvoDown::AddHTMLPlain(const std::string& html) {
    // Set before any link is found, so that HTML without links still gets the highlighted-links
    // message in HandOff.
    highlighted_ = true;
    LinkParser parser;
    parser.SetPageURL(referer_);
    parser.SetBaseDir(base_url_);
    parser.SetHTML(html);
    parser.Scan();
    // Parsed links pass the same filter as single ones and join those already in the list.
    for (std::size_t i = 0; i < parser.GetCount(); ++i) AddURL(parser.GetAt(i));
}

com::HRESULT KorvoDown::DisplayList() {
    // ImportURLs has already handed its list off or reported it empty, so one following
    // DisplayList does nothing but clear the flag; the next one hands off again.
    if (imported_) {
        imported_ = false;
        return com::S_FALSE;
    }
    return HandOff();
}

com::HRESULT KorvoDown::HandOff() {
    HandoffMessages messages;
    const HandoffResult result = HandOffLinks(links_, referer_, ModuleFolder(), messages);
    // A list whose every link is too long for the channel has nothing to hand off either.
    if (result.outcome == HandoffOutcome::NothingToHandOff) {
        Dialogs().ShowMessage(highlighted_ ? kNoHighlightedLinksText : kNoPageLinksText, Caption::DownloadHarvexa);
        return com::S_FALSE;
    }
    return com::S_OK;
}

com::HRESULT KorvoDown::ImportURLs() {
    const RegistryKey settings = SettingsKey();
    std::string folder = settings.ReadString(settings::kImpPath, "");
    // The folder of the last import comes first; the browse folder is used while none is stored.
    if (folder.empty()) folder = settings.ReadString(settings::kBrowseDir, "");
    const OpenFileRequest request{kListFileFilter, "txt", folder,
                                  settings.ReadString(settings::kListFileName, settings::kDefaultListFileName)};
    const std::optional<std::string> chosen = Dialogs().AskOpenFile(request);
    if (!chosen) return com::S_FALSE;
    LinkListRead read = ReadLinkListFileAt(*chosen);
    // Up to here nothing was changed, so a cancelled dialog or an unreadable file leaves the
    // earlier list in place.
    if (!read.opened) {
        Dialogs().ShowMessage(read.file_error, Caption::ModuleName);
        return com::S_FALSE;
    }
    // Replaces the links gathered so far, and the new ones do not go through AddURL.
    links_ = std::move(read.urls);
    imported_ = true;
    const auto [chosen_folder, chosen_name] = SplitFolderAndName(*chosen);
    // Stored even when the file held no links, so the next dialog starts from this folder and
    // name.
    settings.WriteString(settings::kImpPath, chosen_folder);
    settings.WriteString(settings::kListFileName, chosen_name);
    if (links_.empty()) {
        Dialogs().ShowMessage(kImportFailedText, Caption::DownloadHarvexa);
        return com::S_FALSE;
    }
    HandOff();
    return com::S_OK;
}

com::HRESULT KorvoDown::CreateSubFolder(const std::string& parent) {
    const std::optional<std::string> name = Dialogs().AskSubFolderName(parent, FolderNameRefusal);
    if (!name) return com::S_FALSE;
    const std::string path = NewFolderPath(parent, *name);
    // Remembered before the folder is made, so the path stays set even when the creation answers
    // S_FALSE.
    sub_folder_ = path + "/";
    return CreateNewFolder(path) == NewFolderResult::Created ? com::S_OK : com::S_FALSE;
}

com::HRESULT KorvoDown::RemoveFolder(const std::string& folder) {
    if (!Dialogs().AskYesNo(kRemoveFolderQuestion + folder, Caption::ModuleName)) return com::S_FALSE;
    // S_FALSE can also mean a partial deletion, for example when a read-only file kept its folder.
    return DeleteFolderTree(folder) ? com::S_OK : com::S_FALSE;
}

// The slash is added here, so "/tmp/a" is stored as "/tmp/a/".
void KorvoDown::SetFolder(const std::string& folder) { SettingsKey().WriteString(settings::kBrowseDir, folder + "/"); }

com::HRESULT KorvoDown::OpenLastFolder() {
    const std::string folder = SettingsKey().ReadString(settings::kBrowseDir, HomeFolderWithSlash());
    return StartProgram({"xdg-open", folder}) ? com::S_FALSE : com::S_OK;
}

std::string KorvoDown::KDownPath() const { return "file://" + ModuleFolder() + "/"; }

std::string KorvoDown::Filter() const {
    return SettingsKey().ReadString(settings::kFilter, DefaultFilter(FilterModule::BrowserModule));
}

void KorvoDown::PutFilter(const std::string& filter) {
    // Filter reads the key again on its next call, so it returns the shortened text.
    SettingsKey().WriteString(settings::kFilter, CutAtCharBoundary(filter, kFilterLimit));
}

std::string KorvoDown::WavePath() const { return ReadWavePath(); }

void KorvoDown::PutWavePath(const std::string& path) {
    WriteWavePath(path);
    wave_path_ = path;
}

std::string KorvoDown::BrowseWavePath() {
    // A cancelled dialog gives an empty string. The choice is only returned; storing it takes a
    // call to PutWavePath.
    return Dialogs().AskOpenFile({kWaveFileFilter, "wav", "", ""}).value_or("");
}

void KorvoDown::ClearLog() {
    CErrorLog log;
    if (!log.WriteEmpty(FinalLineEnding::Written)) Dialogs().ShowMessage(log.FileError(), Caption::ModuleName);
}

void KorvoDown::PlayWave(const std::string& path) {
    play_path_ = path;
    if (const std::optional<std::string> failure = preview_.Play(path)) {
        Dialogs().ShowMessage(*failure, Caption::DownloadHarvexa);
    }
}

com::HRESULT KorvoDown::Navigate(const std::string& url) { return NavigateBrowser(url); }

bool KorvoDown::StartMainProgramWith(const char* argument) {
    // The path is derived from the module's own folder, and the failure message includes it to
    // show where the program was looked for.
    const std::string path = MainProgramPath(ModuleFolder());
    if (StartProgram({path, argument})) return true;
    Dialogs().ShowMessage(kUnableToFindText + path, Caption::ModuleName);
    return false;
}

com::HRESULT KorvoDown::DisplayAboutBox() { return StartMainProgramWith("-a") ? com::S_FALSE : com::S_OK; }

void KorvoDown::TellAFriend() { StartMainProgramWith("-tell"); }

}  // namespace harvexa::browser
