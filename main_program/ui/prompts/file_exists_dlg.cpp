/*
 * Shows the existing-file question with eight answer buttons, single answers in the upper row and
 * their "All" forms below. Each button's click handler stores its answer and accepts the dialog,
 * so the caller reads Answer() after the dialog has closed rather than judging by the dialog's
 * result code.
 */
#include "main_program/ui/prompts/file_exists_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "main_program/ui/common/control_id.h"

namespace harvexa::ui {

CFileExistsDlg::CFileExistsDlg(const FileExistsQuestion& question, bool offerResume, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Warning");
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(QString::fromStdString(FileExistsMessage(question)), this);
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    message->setMinimumWidth(480);
    SetControlId(message, kIdcFileExistsMessage);
    layout->addWidget(message);

    auto* buttons = new QGridLayout;
    AddAnswerButton(*buttons, 0, 0, "Auto-rename", kIdcExistsAutoRename, FileExistsAnswer::AutoRename, true);
    AddAnswerButton(*buttons, 0, 1, "Overwrite", kIdcExistsOverwrite, FileExistsAnswer::Overwrite, true);
    AddAnswerButton(*buttons, 0, 2, "Skip", kIdcExistsSkip, FileExistsAnswer::Skip, true);
    // With offerResume false, this button and "Resume All" stay visible but disabled, so the grid
    // keeps its shape.
    AddAnswerButton(*buttons, 0, 3, "Try Resuming", kIdcExistsTryResuming, FileExistsAnswer::TryResuming, offerResume);
    AddAnswerButton(*buttons, 1, 0, "Auto-rename All", kIdcExistsAutoRenameAll, FileExistsAnswer::AutoRenameAll, true);
    AddAnswerButton(*buttons, 1, 1, "Overwrite All", kIdcExistsOverwriteAll, FileExistsAnswer::OverwriteAll, true);
    AddAnswerButton(*buttons, 1, 2, "Skip All", kIdcExistsSkipAll, FileExistsAnswer::SkipAll, true);
    AddAnswerButton(*buttons, 1, 3, "Resume All", kIdcExistsResumeAll, FileExistsAnswer::ResumeAll, offerResume);
    layout->addLayout(buttons);

    // AddAnswerButton returns nothing, so the button is found again by its id; this must come
    // after the grid has been filled.
    auto* autoRename = FindControlAs<QPushButton>(this, kIdcExistsAutoRename);
    autoRename->setDefault(true);
    autoRename->setFocus();
}

void CFileExistsDlg::AddAnswerButton(QGridLayout& grid, int row, int column, const char* text, int id,
                                     FileExistsAnswer answer, bool enabled)
{
    auto* button = new QPushButton(text, this);
    SetControlId(button, id);
    button->setEnabled(enabled);
    connect(button, &QPushButton::clicked, this, [this, answer] {
        // Stored before accept(), which ends the dialog's run, so that Answer() is already right
        // when the caller goes on.
        answer_ = answer;
        accept();
    });
    grid.addWidget(button, row, column);
}

void CFileExistsDlg::reject()
{
    // Also reached when CUiThreadQuestions closes open dialogs on a cancel, so a prompt closed
    // that way answers Skip too.
    answer_ = FileExistsAnswer::Skip;
    QDialog::reject();
}

}  // namespace harvexa::ui
