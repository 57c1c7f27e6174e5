/*
 * Asks for a folder name and hands back only one that passed the name check. OnCreate tests the
 * text: a refused name brings a message and leaves the dialog open, a valid one is stored and
 * closes it as accepted. Nothing is created on disk here; the caller reads Name() after exec() and
 * does that itself.
 */
#include "main_program/ui/folders/create_folder_dlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/file_names/new_folder.h"
#include "main_program/ui/common/control_id.h"
#include "main_program/ui/common/message_box.h"

namespace harvexa::ui {
namespace {

// The prompt's line break arrives as CR LF; a label breaks lines at LF.
QString LabelText(const std::string& text)
{
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

CCreateFolderDlg::CCreateFolderDlg(const std::string& prompt, MessageBox& messages, QWidget* parent)
    : QDialog(parent), messages_(messages)
{
    setWindowTitle(QStringLiteral("Create Folder"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("folder-new")));

    prompt_ = new QLabel(LabelText(prompt), this);
    // Without this, text in the prompt that looks like markup would be drawn as rich text.
    prompt_->setTextFormat(Qt::PlainText);
    // Keeps room for two lines even if the prompt has only one.
    prompt_->setMinimumHeight(prompt_->fontMetrics().lineSpacing() * 2);
    SetControlId(prompt_, kPromptId);

    name_edit_ = new QLineEdit(QString::fromLatin1(kNewFolderDefaultName), this);
    name_edit_->setMinimumWidth(300);
    SetControlId(name_edit_, kNameId);

    auto* create = new QPushButton(QStringLiteral("Create"), this);
    create->setDefault(true);
    SetControlId(create, kCreateId);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, kCancelId);
    connect(create, &QPushButton::clicked, this, &CCreateFolderDlg::OnCreate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(name_edit_);
    layout->addLayout(buttons);
    // Comes after the layout has all its widgets, since the size hint is worked out from them.
    setFixedSize(sizeHint());

    // With the suggested name selected, the first key typed replaces it.
    name_edit_->selectAll();
    name_edit_->setFocus();
}

void CCreateFolderDlg::OnCreate()
{
    const std::string name = name_edit_->text().toStdString();
    const FolderNameProblem problem = CheckFolderName(name);
    if (problem != FolderNameProblem::None) {
        messages_.ShowOk(this, MessageCaption::ApplicationName, FolderNameMessage(problem));
        name_edit_->setFocus();
        return;
    }
    // Set only after the check, so Name() stays empty when the dialog is cancelled.
    name_ = name;
    accept();
}

}  // namespace harvexa::ui
