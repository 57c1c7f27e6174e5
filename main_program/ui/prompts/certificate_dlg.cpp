/*
 * Builds the certificate question and carries its answer back to the thread that asked.
 * AcceptUnknownCertificate hands a body to CUiThreadQuestions, which runs it on the UI thread,
 * where the dialog lives only as long as that body. Accepting the dialog gives true; every other
 * outcome gives false.
 */
#include "main_program/ui/prompts/certificate_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "main_program/ui/common/control_id.h"

namespace harvexa::ui {

CCertificateDlg::CCertificateDlg(const std::string& server, const std::string& problem, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Security Alert");
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* layout = new QVBoxLayout(this);
    // Both values go into one arg() call, which fills the places in a single pass: a "%2" inside
    // the server text stays as it is, where chained calls would replace it.
    const QString text = QString("The security certificate of %1 was issued by an authority you have not chosen to "
                                 "trust.\n\n%2\n\nDo you want to proceed?")
                             .arg(QString::fromStdString(server), QString::fromStdString(problem));
    auto* message = new QLabel(text, this);
    // Keeps markup in the server or problem text from being rendered.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setMinimumWidth(400);
    SetControlId(message, kIdcCertificateMessage);
    layout->addWidget(message);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* yes = new QPushButton("Yes", this);
    SetControlId(yes, kIdcCertificateYes);
    auto* no = new QPushButton("No", this);
    SetControlId(no, kIdcCertificateNo);
    no->setDefault(true);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    no->setFocus();
}

bool QtCertificatePrompt::AcceptUnknownCertificate(std::string_view server, std::string_view problem)
{
    QPointer<CUiThreadQuestions> questions(&questions_);
    // The asking thread may give up and return while the body still runs, so the body owns copies
    // of both strings instead of the caller's views.
    return questions_.Ask<bool>(
        [questions, server = std::string(server), problem = std::string(problem)] {
            CCertificateDlg dialog(server, problem);
            return questions && questions->RunDialog(dialog) == QDialog::Accepted;
        },
        false);
}

}  // namespace harvexa::ui
