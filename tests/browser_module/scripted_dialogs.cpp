/*
 * Answers the module's dialogs from queues that a test fills beforehand and records what was asked
 * or shown, so no call waits for a user.
 */
#include "tests/browser_module/scripted_dialogs.h"

namespace harvexa::test {

// With "a/b" and "ab" queued and a check that refuses the first, one call uses up both names,
// records one refusal and returns "ab".
std::optional<std::string> ScriptedDialogs::AskSubFolderName(const std::string& parent,
                                                             const browser::FolderNameCheck& check) {
    folder_dialog_parents.push_back(parent);
    while (!folder_names.empty()) {
        const std::optional<std::string> typed = folder_names.front();
        folder_names.pop_front();
        if (!typed) return std::nullopt;
        const std::optional<std::string> refusal = check(*typed);
        if (!refusal) return typed;
        folder_refusals.push_back(*refusal);
    }
    return std::nullopt;
}

bool ScriptedDialogs::AskYesNo(const std::string& text, browser::Caption) {
    questions.push_back(text);
    // A question without a scripted answer counts as "no", but it has been recorded already.
    if (yes_no_answers.empty()) return false;
    const bool answer = yes_no_answers.front();
    yes_no_answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::AskOpenFile(const browser::OpenFileRequest& request) {
    file_requests.push_back(request);
    if (chosen_files.empty()) return std::nullopt;
    const std::optional<std::string> chosen = chosen_files.front();
    chosen_files.pop_front();
    return chosen;
}

void ScriptedDialogs::ShowMessage(const std::string& text, browser::Caption caption) {
    messages.emplace_back(text, caption);
}

}  // namespace harvexa::test
