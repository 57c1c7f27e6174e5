/*
 * Answers the module's questions with Qt windows, each run modally so that the call returns only
 * after the user has answered. Every method first calls EnsureWidgetApplication and hands the same
 * arguments to WindowlessDialogs when no window can be shown. Texts and captions are converted on
 * the way in, and a cancelled dialog comes back as an empty optional.
 */
#include "browser_module/dialogs/qt_korvo_down_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "browser_module/dialogs/create_folder_dlg.h"
#include "browser_module/dialogs/widget_application.h"
#include "browser_module/korvo_down/module_services.h"

namespace harvexa::browser {

namespace {

QString CaptionText(Caption caption) {
    return QString::fromUtf8(caption == Caption::DownloadHarvexa ? kDownloadHarvexaCaption : kModuleNameCaption);
}

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||" as Qt's name filters: the pattern of
// each pair goes in brackets after its description, unless the description shows it already.
QStringList NameFilters(const std::string& filter) {
    // The example above splits into six parts: two pairs, then two empty strings from the closing
    // bars. The empty description at index 4 ends the loop with two filters.
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Stepping by two while a partner exists drops a last description that has no pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        // Qt separates patterns with spaces, so "Pages|*.htm;*.html" becomes "Pages (*.htm
        // *.html)".
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + " (" + pattern + ")");
    }
    return filters;
}

}  // namespace

std::optional<std::string> QtKorvoDownDialogs::AskSubFolderName(const std::string& parent,
                                                                const FolderNameCheck& check) {
    // This has to come before the dialog is constructed, because Qt ends the process when a widget
    // is made without a QApplication.
    if (!EnsureWidgetApplication()) return WindowlessDialogs().AskSubFolderName(parent, check);
    CCreateFolderDlg dialog(parent, check);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // An accepted dialog has already run `check` on this name, so it needs no second test here.
    return dialog.Name();
}

bool QtKorvoDownDialogs::AskYesNo(const std::string& text, Caption caption) {
    if (!EnsureWidgetApplication()) return WindowlessDialogs().AskYesNo(text, caption);
    // Yes is the default button, so Enter agrees; closing the box counts as No and gives false.
    return QMessageBox::question(nullptr, CaptionText(caption), WindowText(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<std::string> QtKorvoDownDialogs::AskOpenFile(const OpenFileRequest& request) {
    if (!EnsureWidgetApplication()) return WindowlessDialogs().AskOpenFile(request);
    QFileDialog dialog(nullptr, QString(), QString::fromStdString(request.initial_folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters(request.filter));
    dialog.setDefaultSuffix(QString::fromStdString(request.default_extension));
    if (!request.initial_name.empty()) dialog.selectFile(QString::fromStdString(request.initial_name));
    // Both a cancelled dialog and an empty selection mean that no file was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

void QtKorvoDownDialogs::ShowMessage(const std::string& text, Caption caption) {
    if (!EnsureWidgetApplication()) return WindowlessDialogs().ShowMessage(text, caption);
    // Only the module-name caption brings the warning icon; other messages show none.
    QMessageBox box(caption == Caption::ModuleName ? QMessageBox::Warning : QMessageBox::NoIcon, CaptionText(caption),
                    WindowText(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace harvexa::browser
