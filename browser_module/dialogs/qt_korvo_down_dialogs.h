#pragma once

#include "browser_module/korvo_down/korvo_down_dialogs.h"

namespace harvexa::browser {

// The module's own windows: Qt dialogs and boxes, modal, with no owner window (the host has
// none of its own). Without a display, the windowless stand-ins answer.
class QtKorvoDownDialogs final : public IKorvoDownDialogs {
public:
    std::optional<std::string> AskSubFolderName(const std::string& parent, const FolderNameCheck& check) override;
    bool AskYesNo(const std::string& text, Caption caption) override;
    std::optional<std::string> AskOpenFile(const OpenFileRequest& request) override;
    void ShowMessage(const std::string& text, Caption caption) override;
};

}  // namespace harvexa::browser
