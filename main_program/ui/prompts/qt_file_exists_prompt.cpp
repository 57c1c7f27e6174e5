/*
 * Runs the existing-file dialog on the UI thread and returns its stored answer to the waiting
 * worker.
 */
#include "main_program/ui/prompts/qt_file_exists_prompt.h"

#include <QPointer>

#include "main_program/ui/prompts/file_exists_dlg.h"
#include "shared/settings/settings_key.h"

namespace harvexa::ui {

FileExistsAnswer QtFileExistsPrompt::Ask(const FileExistsQuestion& question)
{
    QPointer<CUiThreadQuestions> questions(&questions_);
    return questions_.Ask<FileExistsAnswer>(
        [questions, question] {
            const bool offerResume =
                SettingsKey().ReadDword(settings::kDownloadType, settings::kDefaultDownloadType) == 0;
            CFileExistsDlg dialog(question, offerResume);
            // The result code is not needed: if the dialog is never shown, Answer() still holds
            // its initial Skip.
            if (questions) questions->RunDialog(dialog);
            return dialog.Answer();
        },
        FileExistsAnswer::Skip);
}

}  // namespace harvexa::ui
