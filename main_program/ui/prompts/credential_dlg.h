#pragma once

#include <QDialog>

#include <optional>
#include <string>

#include "main_program/engine/transfer/credential_prompt.h"
#include "main_program/ui/prompts/ui_thread_questions.h"

class QLineEdit;

namespace harvexa::ui {

inline constexpr int kIdcCredentialSite = 1320;
inline constexpr int kIdcCredentialRealm = 1321;
inline constexpr int kIdcCredentialUser = 1322;
inline constexpr int kIdcCredentialPassword = 1323;
inline constexpr int kIdcCredentialOk = 1;
inline constexpr int kIdcCredentialCancel = 2;

// "Enter Network Password": user name and password for a server that answered 401. The
// password is shown as dots and wiped from the dialog as soon as it has been taken.
class CCredentialDlg : public QDialog {
    Q_OBJECT

public:
    CCredentialDlg(const std::string& server, const std::string& realm, QWidget* parent = nullptr);

    // What was entered, after OK; the fields are cleared.
    Credentials TakeCredentials();

private:
    QLineEdit* user_;
    QLineEdit* password_;
};

// The transfers' credential prompt: asked from the worker or the link check, shown on the
// UI thread while that thread waits. Cancel, or a question given up, gives no credentials.
class QtCredentialPrompt final : public CredentialPrompt {
public:
    explicit QtCredentialPrompt(CUiThreadQuestions& questions) : questions_(questions) {}

    std::optional<Credentials> AskCredentials(std::string_view server, std::string_view realm) override;

private:
    CUiThreadQuestions& questions_;
};

}  // namespace harvexa::ui
