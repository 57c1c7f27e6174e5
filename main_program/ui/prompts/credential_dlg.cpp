/*
 * Asks for a user name and password and returns them to the asking thread. The dialog is created,
 * run and read inside one body on the UI thread, so its fields are never touched from the worker.
 * TakeCredentials empties the fields as it hands their content over, so it can be called usefully
 * only once per dialog.
 */
#include "main_program/ui/prompts/credential_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "main_program/ui/common/control_id.h"

namespace harvexa::ui {

CCredentialDlg::CCredentialDlg(const std::string& server, const std::string& realm, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Enter Network Password");
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Please type your user name and password.", this));

    auto* form = new QFormLayout;
    auto* site = new QLabel(QString::fromStdString(server), this);
    // Site and realm are shown literally, even when they contain markup.
    site->setTextFormat(Qt::PlainText);
    SetControlId(site, kIdcCredentialSite);
    form->addRow("Site:", site);
    auto* realmText = new QLabel(QString::fromStdString(realm), this);
    realmText->setTextFormat(Qt::PlainText);
    SetControlId(realmText, kIdcCredentialRealm);
    form->addRow("Realm:", realmText);
    user_ = new QLineEdit(this);
    SetControlId(user_, kIdcCredentialUser);
    form->addRow("User Name:", user_);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    SetControlId(password_, kIdcCredentialPassword);
    form->addRow("Password:", password_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button box creates its own buttons, so they are fetched from it to receive their ids.
    SetControlId(buttons->button(QDialogButtonBox::Ok), kIdcCredentialOk);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), kIdcCredentialCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    user_->setFocus();
}

Credentials CCredentialDlg::TakeCredentials()
{
    // The copies must be made before the fields are cleared below.
    Credentials entered{user_->text().toStdString(), password_->text().toStdString()};
    user_->clear();
    password_->clear();
    return entered;
}

std::optional<Credentials> QtCredentialPrompt::AskCredentials(std::string_view server, std::string_view realm)
{
    // The body checks this pointer before using the questions object, which may be gone by the
    // time it runs.
    QPointer<CUiThreadQuestions> questions(&questions_);
    return questions_.Ask<std::optional<Credentials>>(
        [questions, server = std::string(server), realm = std::string(realm)]() -> std::optional<Credentials> {
            CCredentialDlg dialog(server, realm);
            // Cancel returns an empty optional as the answer itself, and a question given up
            // returns the empty fallback: the caller cannot tell the two apart.
            if (!questions || questions->RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
            return dialog.TakeCredentials();
        },
        std::nullopt);
}

}  // namespace harvexa::ui
