#pragma once

#include "main_program/engine/existing_file/file_exists_prompt.h"
#include "main_program/ui/prompts/ui_thread_questions.h"

namespace harvexa::ui {

// The job's existing-file prompt: asked from the worker, CFileExistsDlg runs on the UI
// thread while the worker waits. It offers resuming only when "Download Type", read as
// the prompt opens, is 0. A question given up (abort, the window closing) answers Skip.
class QtFileExistsPrompt final : public IFileExistsPrompt {
public:
    explicit QtFileExistsPrompt(CUiThreadQuestions& questions) : questions_(questions) {}

    FileExistsAnswer Ask(const FileExistsQuestion& question) override;

private:
    CUiThreadQuestions& questions_;
};

}  // namespace harvexa::ui
