/*
 * Asks for the export's target path with a Qt save dialog that is built anew on each call and run
 * through the caller's questions object, and returns the path chosen there.
 */
#include "main_program/ui/progress/export_file_dialog.h"

#include <QFileDialog>

#include "main_program/ui/prompts/ui_thread_questions.h"

namespace harvexa::ui {

std::optional<std::string> QtExportFileDialog::AskSavePath(CUiThreadQuestions& questions, QWidget* owner,
                                                           const std::string& startFolder, const std::string& fileName)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter("Text Files (*.txt)");
    dialog.setDirectory(QString::fromStdString(startFolder));
    dialog.selectFile(QString::fromStdString(fileName));
    // Accepting the dialog with no file selected counts as a cancel, so front() below always has
    // an element.
    if (questions.RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace harvexa::ui
