/*
 * Checks the credential question from both ends: what a worker thread gets back, and what the
 * dialog shows and keeps while it is open. Most tests go through AskAndAct, which arms an action,
 * asks from a worker and handles events until the optional answer arrives. One test builds the
 * dialog directly to look at its fields afterwards, and one cancels the questions before asking.
 */
#include "main_program/ui/prompts/credential_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "main_program/ui/common/control_id.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

using test::ActOnWindow;
using test::AskFromWorker;
using test::WaitForAnswer;

class CredentialPromptTest : public testing::Test {
protected:
    std::optional<Credentials> AskAndAct(std::function<void(CCredentialDlg&)> act)
    {
        // Armed before the worker asks and kept alive across the wait; the action runs on this
        // thread, from a timer, once the dialog is visible.
        const auto acted = ActOnWindow<CCredentialDlg>(std::move(act));
        auto answer = AskFromWorker<std::optional<Credentials>>(
            [this] { return prompt_.AskCredentials("127.0.0.1:8080", "Members"); });
        EXPECT_TRUE(WaitForAnswer(answer));
        EXPECT_TRUE(acted->Acted());
        return answer.get();
    }

    CUiThreadQuestions questions_;
    QtCredentialPrompt prompt_{questions_};
};

TEST_F(CredentialPromptTest, OkGivesWhatWasTyped)
{
    QString site, realm;
    // A QPointer turns null when its object is destroyed, so the last check tells a deleted dialog
    // from one that is merely hidden.
    QPointer<CCredentialDlg> shown;
    const auto answer = AskAndAct([&](CCredentialDlg& dialog) {
        shown = &dialog;
        site = FindControlAs<QLabel>(&dialog, kIdcCredentialSite)->text();
        realm = FindControlAs<QLabel>(&dialog, kIdcCredentialRealm)->text();
        QTest::keyClicks(FindControlAs<QLineEdit>(&dialog, kIdcCredentialUser), "anna");
        QTest::keyClicks(FindControlAs<QLineEdit>(&dialog, kIdcCredentialPassword), "s3cret word");
        test::ClickControl(&dialog, kIdcCredentialOk);
    });
    // Ends the test on an empty answer, because the next checks dereference it.
    ASSERT_TRUE(answer);
    EXPECT_EQ("anna", answer->user);
    EXPECT_EQ("s3cret word", answer->password);
    EXPECT_EQ("127.0.0.1:8080", site);
    EXPECT_EQ("Members", realm);
    EXPECT_FALSE(shown) << "the dialog is gone once answered";
}

TEST(CredentialDlg, TakingTheCredentialsWipesTheFields)
{
    // Needs no worker or event loop: the dialog is never run, so it is still there to be inspected
    // after its credentials are taken.
    CCredentialDlg dialog("h:80", "");
    QTest::keyClicks(FindControlAs<QLineEdit>(&dialog, kIdcCredentialUser), "anna");
    QTest::keyClicks(FindControlAs<QLineEdit>(&dialog, kIdcCredentialPassword), "pw");
    // Getting "pw" back shows that the typing reached the field, so the empty fields below come
    // from the taking and not from keys that were lost.
    EXPECT_EQ("pw", dialog.TakeCredentials().password);
    EXPECT_TRUE(FindControlAs<QLineEdit>(&dialog, kIdcCredentialUser)->text().isEmpty());
    EXPECT_TRUE(FindControlAs<QLineEdit>(&dialog, kIdcCredentialPassword)->text().isEmpty());
}

TEST_F(CredentialPromptTest, ThePasswordIsNeverShown)
{
    // Starts at the wrong value, so the test fails if the action never reads the field.
    QLineEdit::EchoMode mode = QLineEdit::Normal;
    AskAndAct([&](CCredentialDlg& dialog) {
        mode = FindControlAs<QLineEdit>(&dialog, kIdcCredentialPassword)->echoMode();
        dialog.reject();
    });
    EXPECT_EQ(QLineEdit::Password, mode);
}

TEST_F(CredentialPromptTest, CancelEscapeAndCloseGiveNoCredentials)
{
    const struct {
        const char* name;
        std::function<void(CCredentialDlg&)> act;
    } kCases[] = {
        {"Cancel", [](CCredentialDlg& d) {
             // Types a name first, so Cancel has to discard real input; an empty form could give
             // no credentials for another reason.
             QTest::keyClicks(FindControlAs<QLineEdit>(&d, kIdcCredentialUser), "anna");
             test::ClickControl(&d, kIdcCredentialCancel);
         }},
        {"Escape", [](CCredentialDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](CCredentialDlg& d) { d.close(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::nullopt, AskAndAct(c.act));
    }
}

TEST_F(CredentialPromptTest, CancelledQuestionsAnswerAtOnceWithoutADialog)
{
    // Cancels before the worker asks, so the answer has to come without any action on a window; no
    // WindowAction is armed here.
    questions_.Cancel();
    auto answer = AskFromWorker<std::optional<Credentials>>([this] { return prompt_.AskCredentials("h:80", ""); });
    ASSERT_TRUE(WaitForAnswer(answer));
    EXPECT_EQ(std::nullopt, answer.get());
    EXPECT_EQ(nullptr, test::VisibleWindow<CCredentialDlg>());
}

}  // namespace
}  // namespace harvexa::ui
