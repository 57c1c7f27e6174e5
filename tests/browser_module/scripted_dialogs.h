#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser_module/korvo_down/korvo_down_dialogs.h"

namespace harvexa::test {

// KorvoDown's windows answered by a test: each question takes the next scripted answer (a
// missing one cancels), and everything shown is recorded.
class ScriptedDialogs final : public browser::IKorvoDownDialogs {
public:
    // What is typed into "   Create Directory" before each press of "Create"; nothing
    // stands for "Cancel". The dialog stays open while the check refuses a name.
    std::deque<std::optional<std::string>> folder_names;
    std::deque<bool> yes_no_answers;
    std::deque<std::optional<std::string>> chosen_files;

    std::vector<std::string> folder_dialog_parents;
    std::vector<std::string> folder_refusals;
    std::vector<std::string> questions;
    std::vector<browser::OpenFileRequest> file_requests;
    std::vector<std::pair<std::string, browser::Caption>> messages;

    std::optional<std::string> AskSubFolderName(const std::string& parent, const browser::FolderNameCheck& check) override;
    bool AskYesNo(const std::string& text, browser::Caption caption) override;
    std::optional<std::string> AskOpenFile(const browser::OpenFileRequest& request) override;
    void ShowMessage(const std::string& text, browser::Caption caption) override;
};

}  // namespace harvexa::test
