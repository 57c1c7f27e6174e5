/*
 * Builds a modal dialog that asks for a folder name and accepts it only once the caller's check
 * has no objection. The constructor connects Cancel straight to reject, while Create goes through
 * OnCreate, which runs the check and either accepts or leaves the dialog open. A caller runs the
 * dialog and reads Name() after it was accepted.
 */
#include "browser_module/dialogs/create_folder_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/file_names/new_folder.h"

namespace harvexa::browser {

namespace {

constexpr char kCreateDirectoryTitle[] = "   Create Directory";

}  // namespace

QString WindowText(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

CCreateFolderDlg::CCreateFolderDlg(const std::string& parent, FolderNameCheck check, QWidget* owner)
    : QDialog(owner), check_(std::move(check)) {
    setWindowTitle(QString::fromUtf8(kCreateDirectoryTitle));
    setModal(true);

    auto* prompt = new QLabel(WindowText(CreateFolderPrompt(parent)), this);
    name_ = new QLineEdit(QString::fromUtf8(kNewFolderDefaultName), this);
    // With the suggested name selected, the first key typed replaces it.
    name_->selectAll();
    auto* create = new QPushButton(tr("Create"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    create->setDefault(true);
    connect(create, &QPushButton::clicked, this, &CCreateFolderDlg::OnCreate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(name_);
    layout->addLayout(buttons);
    name_->setFocus();
}

// Returns the text exactly as typed, with no trimming, so the check and the caller see the same
// name.
std::string CCreateFolderDlg::Name() const { return name_->text().toStdString(); }

void CCreateFolderDlg::OnCreate() {
    // The check returns the text of its objection, or nothing when the name is acceptable.
    if (const std::optional<std::string> refusal = check_(Name())) {
        QMessageBox::warning(this, QString::fromUtf8(kModuleNameCaption), WindowText(*refusal));
        name_->setFocus();
        return;
    }
    accept();
}

}  // namespace harvexa::browser
