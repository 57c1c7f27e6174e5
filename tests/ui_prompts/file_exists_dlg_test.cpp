/*
 * Checks which answer a worker gets for each way of leaving the file-exists dialog, and what the
 * dialog shows and enables. AskAndAct carries an action to the dialog on the UI thread and brings
 * the worker's answer back. The stored settings are shared state: the download type decides
 * whether the two resume buttons are enabled, so tests start from an emptied settings tree. The
 * last test leaves the dialog alone and ends the question through the abandon predicate.
 */
#include "main_program/ui/prompts/file_exists_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "main_program/ui/common/control_id.h"
#include "main_program/ui/prompts/qt_file_exists_prompt.h"
#include "shared/settings/settings_key.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

using test::ActOnWindow;
using test::AskFromWorker;
using test::WaitForAnswer;

const FileExistsQuestion kQuestion{"/home/a/Downloads/report.pdf", "http://site/files/report.pdf"};

class FileExistsPromptTest : public testing::Test {
protected:
    // A download type left in the settings by an earlier test would change which buttons are
    // enabled, and clicks on disabled ones do nothing.
    void SetUp() override { SettingsKey().DeleteKeyTree(); }

    // Asks from a worker thread, lets `act` handle the prompt and returns the worker's answer.
    FileExistsAnswer AskAndAct(std::function<void(CFileExistsDlg&)> act)
    {
        const auto acted = ActOnWindow<CFileExistsDlg>(std::move(act));
        auto answer = AskFromWorker<FileExistsAnswer>([this] { return prompt_.Ask(kQuestion); });
        EXPECT_TRUE(WaitForAnswer(answer));
        EXPECT_TRUE(acted->Acted());
        return answer.get();
    }

    // Comes before prompt_ because prompt_ is initialized from it, and so also outlives it.
    CUiThreadQuestions questions_;
    QtFileExistsPrompt prompt_{questions_};
};

TEST_F(FileExistsPromptTest, EachButtonGivesItsAnswer)
{
    const struct {
        int id;
        FileExistsAnswer answer;
    } kCases[] = {
        {kIdcExistsAutoRename, FileExistsAnswer::AutoRename},       {kIdcExistsOverwrite, FileExistsAnswer::Overwrite},
        {kIdcExistsSkip, FileExistsAnswer::Skip},                   {kIdcExistsTryResuming, FileExistsAnswer::TryResuming},
        {kIdcExistsAutoRenameAll, FileExistsAnswer::AutoRenameAll}, {kIdcExistsOverwriteAll, FileExistsAnswer::OverwriteAll},
        {kIdcExistsSkipAll, FileExistsAnswer::SkipAll},             {kIdcExistsResumeAll, FileExistsAnswer::ResumeAll},
    };
    // Each pass asks anew, since one click ends the question; the trace prints the control id of a
    // failing case.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        const FileExistsAnswer answer = AskAndAct([&](CFileExistsDlg& dialog) { test::ClickControl(&dialog, c.id); });
        EXPECT_EQ(c.answer, answer);
    }
}

TEST_F(FileExistsPromptTest, ShowsTitleMessageAndButtonTexts)
{
    // Optional, so a title or message that was never read differs from one that was read and is
    // empty.
    std::optional<QString> title, message;
    std::vector<QString> texts;
    AskAndAct([&](CFileExistsDlg& dialog) {
        title = dialog.windowTitle();
        message = FindControlAs<QLabel>(&dialog, kIdcFileExistsMessage)->text();
        // Relies on the eight button ids being consecutive and in the order of the expected texts
        // below. A new id in between, or a changed order, breaks this loop even if the dialog
        // itself is right.
        for (int id = kIdcExistsAutoRename; id <= kIdcExistsResumeAll; ++id) texts.push_back(FindControlAs<QPushButton>(&dialog, id)->text());
        dialog.reject();
    });
    EXPECT_EQ("Warning", title);
    EXPECT_EQ("File: /home/a/Downloads/report.pdf exists (URL http://site/files/report.pdf). What do you want to do?",
              message);
    const std::vector<QString> expected = {"Auto-rename",     "Overwrite",     "Skip",     "Try Resuming",
                                           "Auto-rename All", "Overwrite All", "Skip All", "Resume All"};
    EXPECT_EQ(expected, texts);
}

TEST_F(FileExistsPromptTest, KeysAndCloseBox)
{
    // Return goes to the focused widget, where a real key press would land, and to the dialog only
    // when nothing has focus.
    const struct {
        const char* name;
        std::function<void(CFileExistsDlg&)> act;
        FileExistsAnswer answer;
    } kCases[] = {
        {"Escape skips", [](CFileExistsDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, FileExistsAnswer::Skip},
        {"the close box skips", [](CFileExistsDlg& d) { d.close(); }, FileExistsAnswer::Skip},
        {"Enter presses the default Auto-rename",
         [](CFileExistsDlg& d) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return); },
         FileExistsAnswer::AutoRename},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.answer, AskAndAct(c.act));
    }
}

TEST_F(FileExistsPromptTest, AutoRenameIsTheDefaultButton)
{
    bool isDefault = false;
    AskAndAct([&](CFileExistsDlg& dialog) {
        isDefault = FindControlAs<QPushButton>(&dialog, kIdcExistsAutoRename)->isDefault();
        dialog.reject();
    });
    EXPECT_TRUE(isDefault);
}

TEST_F(FileExistsPromptTest, ResumeIsOfferedOnlyForDownloadTypeZero)
{
    // An unset download type must behave like 0: both resume buttons are enabled. With 1 or 2 they
    // are disabled, while Overwrite All stays enabled in every case.
    const struct {
        std::optional<std::uint32_t> downloadType;
        bool offered;
    } kCases[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.downloadType ? std::to_string(*c.downloadType) : "not set");
        // SetUp runs once per test, not once per case, so the value written by the previous pass
        // is removed here. This keeps the "not set" case true wherever it stands in the list.
        SettingsKey().DeleteKeyTree();
        if (c.downloadType) {
            ASSERT_TRUE(SettingsKey().WriteDword(settings::kDownloadType, *c.downloadType));
        }
        // Each flag starts as the opposite of what is expected, so a case cannot pass without the
        // action having read the buttons. For type 1, offered is false, so both resume flags start
        // true and must be turned false.
        bool tryResuming = !c.offered, resumeAll = !c.offered, others = false;
        const FileExistsAnswer answer = AskAndAct([&](CFileExistsDlg& dialog) {
            tryResuming = FindControlAs<QPushButton>(&dialog, kIdcExistsTryResuming)->isEnabled();
            resumeAll = FindControlAs<QPushButton>(&dialog, kIdcExistsResumeAll)->isEnabled();
            others = FindControlAs<QPushButton>(&dialog, kIdcExistsOverwriteAll)->isEnabled();
            // Clicks Resume All even when it is disabled. With type 0 the click ends the question
            // with ResumeAll; with type 1 nothing happens, the dialog is still visible, and the
            // reject below gives Skip.
            test::ClickControl(&dialog, kIdcExistsResumeAll);
            if (dialog.isVisible()) dialog.reject();
        });
        EXPECT_EQ(c.offered, tryResuming);
        EXPECT_EQ(c.offered, resumeAll);
        EXPECT_TRUE(others);
        EXPECT_EQ(c.offered ? FileExistsAnswer::ResumeAll : FileExistsAnswer::Skip, answer) << "a disabled button does nothing";
    }
}

TEST_F(FileExistsPromptTest, AnAbortEndsTheWaitAndClosesThePrompt)
{
    // Atomic, so the flag can be set on the UI thread and read without a data race on whichever
    // thread evaluates the predicate.
    std::atomic<bool> aborted{false};
    questions_.SetAbandonedWhen([&] { return aborted.load(); });
    // The action only raises the flag and leaves the dialog untouched, so the Skip below can come
    // only from the abort.
    const auto shown = ActOnWindow<CFileExistsDlg>([&](CFileExistsDlg&) { aborted = true; });
    auto answer = AskFromWorker<FileExistsAnswer>([this] { return prompt_.Ask(kQuestion); });
    ASSERT_TRUE(WaitForAnswer(answer));
    EXPECT_TRUE(shown->Acted());
    EXPECT_EQ(FileExistsAnswer::Skip, answer.get());
    // The worker can have its answer before the UI thread has closed the dialog, so this handles
    // events until the window is gone instead of checking once.
    EXPECT_TRUE(test::WaitUntil([] { return test::VisibleWindow<CFileExistsDlg>() == nullptr; }));
}

}  // namespace
}  // namespace harvexa::ui
