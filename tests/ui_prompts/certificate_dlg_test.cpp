/*
 * Asks the certificate question from a worker thread while the test's own thread runs Qt's event
 * loop, finds the dialog and acts on it. AskAndAct joins the two sides: it arms the action, starts
 * the question, then handles events until the worker has its bool. The tests check that bool, or
 * text read from the dialog while it was open.
 */
#include "main_program/ui/prompts/certificate_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "main_program/ui/common/control_id.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

using test::ActOnWindow;
using test::AskFromWorker;
using test::WaitForAnswer;

class CertificatePromptTest : public testing::Test {
protected:
    bool AskAndAct(std::function<void(CCertificateDlg&)> act)
    {
        // Held in a local until the answer is in, since destroying it deletes the timer that looks
        // for the dialog.
        const auto acted = ActOnWindow<CCertificateDlg>(std::move(act));
        auto answer = AskFromWorker<bool>(
            [this] { return prompt_.AcceptUnknownCertificate("127.0.0.1:8443", "self-signed certificate"); });
        EXPECT_TRUE(WaitForAnswer(answer));
        EXPECT_TRUE(acted->Acted());
        return answer.get();
    }

    // Declared before prompt_, whose initializer uses it: members are built in declaration order
    // and destroyed in reverse.
    CUiThreadQuestions questions_;
    QtCertificatePrompt prompt_{questions_};
};

TEST_F(CertificatePromptTest, OnlyYesAccepts)
{
    const struct {
        const char* name;
        std::function<void(CCertificateDlg&)> act;
        bool accepted;
    } kCases[] = {
        {"Yes", [](CCertificateDlg& d) { test::ClickControl(&d, kIdcCertificateYes); }, true},
        {"No", [](CCertificateDlg& d) { test::ClickControl(&d, kIdcCertificateNo); }, false},
        {"Enter presses the default No",
         [](CCertificateDlg& d) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return); },
         false},
        {"Escape", [](CCertificateDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"close box", [](CCertificateDlg& d) { d.close(); }, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.accepted, AskAndAct(c.act));
    }
}

TEST_F(CertificatePromptTest, NamesTheServerAndTheProblem)
{
    QString message;
    AskAndAct([&](CCertificateDlg& dialog) {
        message = FindControlAs<QLabel>(&dialog, kIdcCertificateMessage)->text();
        dialog.reject();
    });
    EXPECT_TRUE(message.contains("127.0.0.1:8443"));
    EXPECT_TRUE(message.contains("self-signed certificate"));
}

}  // namespace
}  // namespace harvexa::ui
