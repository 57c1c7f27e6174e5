#pragma once

#include <functional>
#include <optional>
#include <string>

namespace harvexa::browser {

// The captions of the module's boxes: the fixed "Download Harvexa", or the module's own
// application name "Harvexa" that the class library's boxes carry.
enum class Caption { DownloadHarvexa, ModuleName };

inline constexpr char kDownloadHarvexaCaption[] = "Download Harvexa";
inline constexpr char kModuleNameCaption[] = "Harvexa";

// An open-file dialog: the filter in the class library's form ("Text Files (*.txt)|*.txt||"),
// the extension added to a name typed without one, and where it starts ("" for none).
struct OpenFileRequest {
    std::string filter;
    std::string default_extension;
    std::string initial_folder;
    std::string initial_name;
};

// Why a typed folder name cannot be used (the box text), or nothing when it can.
using FolderNameCheck = std::function<std::optional<std::string>(const std::string& name)>;

// Every window KorvoDown shows, in the process that loaded the module. Each call is modal
// and returns once the user has answered; calls come on the thread that called the member.
class IKorvoDownDialogs {
public:
    virtual ~IKorvoDownDialogs() = default;

    // The "   Create Directory" dialog for a subfolder of `parent`. On "Create" the dialog
    // asks `check`: a refusal is shown in a box and the dialog stays open. The accepted name,
    // or nothing for "Cancel" and Escape.
    virtual std::optional<std::string> AskSubFolderName(const std::string& parent, const FolderNameCheck& check) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& text, Caption caption) = 0;
    // The chosen file's full path, or nothing when cancelled.
    virtual std::optional<std::string> AskOpenFile(const OpenFileRequest& request) = 0;
    // A box with an OK button and no owner window.
    virtual void ShowMessage(const std::string& text, Caption caption) = 0;
};

}  // namespace harvexa::browser
