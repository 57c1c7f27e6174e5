#pragma once

#include <QDialog>

#include <string>

#include "main_program/engine/transfer/certificate_prompt.h"
#include "main_program/ui/prompts/ui_thread_questions.h"

namespace harvexa::ui {

inline constexpr int kIdcCertificateMessage = 1340;
inline constexpr int kIdcCertificateYes = 6;
inline constexpr int kIdcCertificateNo = 7;

// "Security Alert": a server's certificate comes from an authority the system does not know.
// "Yes" goes on with that server; "No" (the default), Escape and the close box decline.
class CCertificateDlg : public QDialog {
    Q_OBJECT

public:
    CCertificateDlg(const std::string& server, const std::string& problem, QWidget* parent = nullptr);
};

// The link check's and transfers' certificate prompt, shown on the UI thread while the
// asking thread waits. A question given up declines.
class QtCertificatePrompt final : public CertificatePrompt {
public:
    explicit QtCertificatePrompt(CUiThreadQuestions& questions) : questions_(questions) {}

    bool AcceptUnknownCertificate(std::string_view server, std::string_view problem) override;

private:
    CUiThreadQuestions& questions_;
};

}  // namespace harvexa::ui
