/*
 * Drives real progress windows through download jobs and checks what the user, the side bars and
 * the disk get to see. A job test serves its replies, makes a window and gives Run the steps to
 * take while the dialog's event loop turns. Held replies steer the timing: a body that stops after
 * 1000 bytes keeps its file current long enough to press a button. The window follows the job with
 * a delay, so its texts are polled with WaitUntil while it runs, whereas the finished flag and the
 * download counts are read after Run has returned.
 */
#include "main_program/ui/progress/download_progress_dlg.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>

#include "main_program/ui/common/control_id.h"
#include "main_program/ui/progress/progress_control_ids.h"
#include "main_program/ui/prompts/credential_dlg.h"
#include "main_program/ui/prompts/file_exists_dlg.h"
#include "tests/support/http_server/generated_body.h"
#include "tests/ui_progress/progress_window_fixture.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

using namespace std::chrono_literals;
using test::ProgressWindowTest;
using test::WaitUntil;

QString GroupTitle(const QWidget& window, int id)
{
    return FindControlAs<QGroupBox>(&window, id)->title();
}

int Bar(const QWidget& window)
{
    return FindControlAs<QProgressBar>(&window, kIdcProgressBar)->value();
}

TEST_F(ProgressWindowTest, ControlsCarryTheirTexts)
{
    // The window is built but never run, so the current file, status, percentage and counter still
    // have the empty texts they start with.
    const auto window = MakeWindow({Entry("/a.zip")});
    EXPECT_EQ("Download status and remaining files - Download Harvexa - KorvoComputers", window->windowTitle());
    EXPECT_EQ("Download progress", GroupTitle(*window, kIdcProgressGroup));
    EXPECT_EQ("Remaining files", GroupTitle(*window, kIdcRemainingGroup));
    const struct {
        int id;
        const char* text;
    } kTexts[] = {
        {kIdcCurrentFileLabel, "Current file:"}, {kIdcCurrentFile, ""},     {kIdcStatusLabel, "Download status:"},
        {kIdcStatus, ""},                       {kIdcPercentage, ""},      {kIdcCounter, ""},
        {kIdcHide, "Hide"},                     {kIdcPause, "Pause"},      {kIdcSkip, "Skip"},
        {kIdcAbort, "Abort"},                   {kIdcBegin, "Begin"},
    };
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, Text(*window, c.id));
    }
    // isVisible() would be false for every control of a window that is not shown; isHidden() tells
    // that this button was hidden on purpose.
    EXPECT_TRUE(FindControlAs<QPushButton>(window.get(), kIdcBegin)->isHidden());
    EXPECT_EQ(0, FindControlAs<QProgressBar>(window.get(), kIdcProgressBar)->minimum());
    EXPECT_EQ(100, FindControlAs<QProgressBar>(window.get(), kIdcProgressBar)->maximum());
}

TEST_F(ProgressWindowTest, IsWideEnoughForTheWholeTitleBesideTheTitleBarsButtons)
{
    const auto window = MakeWindow({Entry("/a.zip")});
    // Bold letters usually take more room than normal ones, so the title is measured in a bold
    // copy of the window's font.
    QFont titleFont = window->font();
    titleFont.setBold(true);
    // An icon and three buttons take at least this much of a title bar.
    constexpr int kTitleBarControls = 120;
    EXPECT_GE(window->width(), QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + kTitleBarControls);
}

TEST_F(ProgressWindowTest, UpdateSetsTheLinesAndReportsToTheSideBars)
{
    const auto window = MakeWindow({Entry("/a.zip")});
    // An empty current file keeps the line shown before, while an empty status clears its line. A
    // percentage of -1 is printed as "-1%" but leaves the bar where it was, here at 30.
    const struct {
        const char* current;
        const char* status;
        int percent;
        const char* currentLine;
        int bar;
        const char* percentage;
    } kSteps[] = {
        {"http://site/a.zip", "/home/a/a.zip", 0, "http://site/a.zip", 0, "0%"},
        {"", "12.0 KB of 40.0 KB", 30, "http://site/a.zip", 30, "30%"},
        {"", "", -1, "http://site/a.zip", 30, "-1%"},
        {"Connecting...", "x", 100, "Connecting...", 100, "100%"},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.status);
        // Update has to work from a thread other than the window's. get() waits only for the call,
        // and the controls may change later. The percentage differs in each step, so waiting for
        // it cannot succeed on the text of the step before.
        std::async(std::launch::async, [&] { window->Update(step.current, step.status, step.percent); }).get();
        ASSERT_TRUE(WaitUntil([&] { return Text(*window, kIdcPercentage) == step.percentage; }));
        EXPECT_EQ(step.currentLine, Text(*window, kIdcCurrentFile));
        EXPECT_EQ(step.status, Text(*window, kIdcStatus));
        EXPECT_EQ(step.bar, Bar(*window));
        // No entry is current before the job begins, so the side bars get the texts as given.
        const auto report = WaitForReport([&](const ProgressReport& r) { return r.statusLine == step.status; });
        ASSERT_TRUE(report);
        EXPECT_EQ(step.current, report->currentLine);
        // The report's percentage is unsigned, so a negative value travels as kNoPercent; 0, 30
        // and 100 arrive unchanged.
        EXPECT_EQ(step.percent < 0 ? kNoPercent : static_cast<std::uint32_t>(step.percent), report->percent);
        EXPECT_EQ(kJobRunning, report->jobState);
    }
}

TEST_F(ProgressWindowTest, RunsTheJobToItsEndAndSaysDone)
{
    Serve("/one.bin", test::GeneratedReply(3000, 1));
    Serve("/two.bin", test::GeneratedReply(5000, 2));
    const auto window = MakeWindow({Entry("/one.bin", 3000), Entry("/two.bin", 5000)});
    Run(*window, [&] { EXPECT_TRUE(WaitForClose()); });
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(2, window->FilesDownloaded());
    // 3000 + 5000 bytes, the sum of both bodies.
    EXPECT_EQ(8000u, window->BytesTransferred());
    EXPECT_TRUE(test::FileHoldsGeneratedBytes(downloads_.File("two.bin"), 2, 5000));
    // The window's counter stays at the last file after the job has ended, whereas the closing
    // report replaces all three of the side bars' lines with "Done...".
    EXPECT_EQ("Downloading file 2 of 2", Text(*window, kIdcCounter));
    const auto final = WaitForReport([](const ProgressReport& r) { return r.jobState != kJobRunning; });
    ASSERT_TRUE(final);
    EXPECT_EQ("Done...", final->counterLine);
    EXPECT_EQ("Done...", final->currentLine);
    EXPECT_EQ("Done...", final->statusLine);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ProgressWindowTest, AbortEndsTheJobAtOnceAndTheClosingReportNamesItsSource)
{
    // The closing text depends on who aborted: the window's own button gives the same "Done..." as
    // a completed job, and only the side bar's abort gives "Aborted". IsFinished() is false in
    // both cases, so it is the flag, not the text, that tells an aborted job from a completed one.
    const struct {
        const char* name;
        bool throughSideBar;
        const char* finalText;
    } kCases[] = {{"the window's Abort button", false, "Done..."}, {"the side bar's abort", true, "Aborted"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Serve("/held.bin", HeldReply());
        const auto window = MakeWindow({Entry("/held.bin"), Entry("/never.bin")});
        std::chrono::steady_clock::duration closing{};
        Run(*window, [&] {
            // Both waits make sure that the abort meets a file whose transfer is under way, and
            // not a job that is still starting.
            ASSERT_TRUE(WaitUntil([&] { return Text(*window, kIdcCurrentFile) == QString::fromStdString(server_.Url("/held.bin")); }));
            ASSERT_TRUE(WaitUntil([&] { return Bar(*window) >= 0 && !Text(*window, kIdcStatus).isEmpty(); }));
            const auto started = std::chrono::steady_clock::now();
            if (c.throughSideBar) {
                ASSERT_TRUE(side_bar_.SendAbort());
            } else {
                test::ClickControl(window.get(), kIdcAbort);
            }
            EXPECT_TRUE(WaitForClose(5s));
            closing = std::chrono::steady_clock::now() - started;
        });
        // The server holds the body for 30 seconds, so closing in under 2 shows that the abort
        // breaks off a stalled transfer and does not wait for more data.
        EXPECT_LT(closing, 2s);
        EXPECT_FALSE(window->IsFinished());
        EXPECT_EQ(0, window->FilesDownloaded());
        const auto final = WaitForReport([](const ProgressReport& r) { return r.jobState != kJobRunning; });
        ASSERT_TRUE(final);
        EXPECT_EQ(c.finalText, final->currentLine);
        // An abort ends the whole job, so the entry behind the current one must never be asked
        // for.
        for (const auto& request : server_.Requests()) EXPECT_NE("/never.bin", request.Target());
    }
}

TEST_F(ProgressWindowTest, PauseShowsResumeAndASecondPressResumes)
{
    Serve("/held.bin", HeldReply());
    const auto window = MakeWindow({Entry("/held.bin")});
    Run(*window, [&] {
        ASSERT_TRUE(WaitUntil([&] { return Text(*window, kIdcCounter) == "Downloading file 1 of 1"; }));
        test::ClickControl(window.get(), kIdcPause);
        EXPECT_TRUE(WaitUntil([&] { return Text(*window, kIdcPause) == "Resume"; }));
        EXPECT_TRUE(window->Job().IsPaused());
        // The side bars get the file's name with the state behind it, not the full URL that the
        // window shows.
        EXPECT_TRUE(WaitForReport([](const ProgressReport& r) { return r.currentLine == "held.bin...Paused"; }));
        // The same button resumes, so its text has to be back at "Pause" afterwards. The job is
        // still held when these steps end, and Run closes the window with Abort.
        test::ClickControl(window.get(), kIdcPause);
        EXPECT_TRUE(WaitUntil([&] { return Text(*window, kIdcPause) == "Pause"; }));
        EXPECT_FALSE(window->Job().IsPaused());
        EXPECT_TRUE(WaitForReport([](const ProgressReport& r) { return r.currentLine == "held.bin...Resuming"; }));
    });
}

TEST_F(ProgressWindowTest, SkipPassesOverTheCurrentFile)
{
    // The hold of 500 ms leaves time to press Skip while this file is current, and is short enough
    // for the job to end by itself within WaitForClose's limit.
    test::ScriptedReply slow = test::GeneratedReply(100000, 3);
    slow.hold_after = 1000;
    slow.hold_for = 500ms;
    Serve("/slow.bin", slow);
    Serve("/next.bin", test::GeneratedReply(2000, 4));
    const auto window = MakeWindow({Entry("/slow.bin"), Entry("/next.bin")});
    Run(*window, [&] {
        ASSERT_TRUE(WaitUntil([&] { return Text(*window, kIdcCounter) == "Downloading file 1 of 2"; }));
        test::ClickControl(window.get(), kIdcSkip);
        EXPECT_TRUE(WaitForClose());
    });
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(1, window->FilesDownloaded());
    // Only next.bin counts: what had arrived of the skipped file is not part of the total.
    EXPECT_EQ(2000u, window->BytesTransferred());
}

TEST_F(ProgressWindowTest, HidingKeepsTheJobAndTheSideBarBringsTheWindowBack)
{
    // Escape and the close box normally end a QDialog and with it exec(). Here all three ways may
    // only hide the window, because the job has to go on.
    const struct {
        const char* name;
        std::function<void(QDialog&)> hide;
    } kCases[] = {
        {"Hide button", [](QDialog& w) { test::ClickControl(&w, kIdcHide); }},
        {"Escape", [](QDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](QDialog& w) { w.close(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Serve("/held.bin", HeldReply());
        const auto window = MakeWindow({Entry("/held.bin")});
        Run(*window, [&] {
            ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
            c.hide(*window);
            EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }));
            // Waits out the full time, so that a closing that comes shortly after the hiding would
            // still be noticed.
            WaitUntil([] { return false; }, 200ms);
            EXPECT_FALSE(Closed()) << "the job goes on";
            ASSERT_TRUE(side_bar_.RequestShowWindow());
            EXPECT_TRUE(WaitUntil([&] { return window->isVisible(); }, 5s));
        });
    }
}

TEST_F(ProgressWindowTest, AnUntickedRowIsPassedOver)
{
    // While a.bin is held for 700 ms, the row of b.bin can be unticked before the job gets to it.
    test::ScriptedReply slow = test::GeneratedReply(5000, 5);
    slow.hold_after = 1000;
    slow.hold_for = 700ms;
    Serve("/a.bin", slow);
    Serve("/b.bin", test::GeneratedReply(1000, 6));
    Serve("/c.bin", test::GeneratedReply(1000, 7));
    const auto window = MakeWindow({Entry("/a.bin"), Entry("/b.bin"), Entry("/c.bin")});
    QString counterAfterUntick;
    Run(*window, [&] {
        auto* list = FindControlAs<QTableView>(window.get(), kIdcRemainingList);
        // An entry leaves the list when the job takes it, so two rows mean that a.bin is current
        // and b.bin is now row 0.
        ASSERT_TRUE(WaitUntil([&] { return list->model()->rowCount() == 2; })) << "a.bin has been taken";
        EXPECT_EQ(QString::fromStdString(server_.Url("/b.bin")), list->model()->index(0, 0).data().toString());
        ASSERT_TRUE(list->model()->setData(list->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        ASSERT_TRUE(WaitForClose());
        counterAfterUntick = Text(*window, kIdcCounter);
    });
    EXPECT_EQ(2, window->FilesDownloaded());
    // The unticked entry leaves the total too: of three entries two count, and c.bin is file 2 of
    // 2.
    EXPECT_EQ("Downloading file 2 of 2", counterAfterUntick);
    for (const auto& request : server_.Requests()) EXPECT_NE("/b.bin", request.Target());
}

TEST_F(ProgressWindowTest, TheExistingFilePromptIsAnsweredInTheWindowsThread)
{
    Serve("/there.bin", test::GeneratedReply(1000, 8));
    std::ofstream(downloads_.File("there.bin")) << "keep me";
    const auto window = MakeWindow({Entry("/there.bin")});
    // Set up before the window runs, so that it is in place when the prompt opens. Acted() shows
    // later that the prompt did appear; without that check, a job that never asked could pass
    // unnoticed.
    const auto answer = test::ActOnWindow<CFileExistsDlg>([](CFileExistsDlg& prompt) { test::ClickControl(&prompt, kIdcExistsSkip); });
    Run(*window, [&] { EXPECT_TRUE(WaitForClose()); });
    EXPECT_TRUE(answer->Acted());
    // A skipped file does not keep the job from finishing, but it is not counted as downloaded.
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(0, window->FilesDownloaded());
    std::ifstream kept(downloads_.File("there.bin"));
    EXPECT_EQ("keep me", std::string(std::istreambuf_iterator<char>(kept), {}));
}

TEST_F(ProgressWindowTest, WhileAPromptIsOpenTheWindowNamesItsEntryWithNoStatus)
{
    // The first file downloads without a prompt, so the window has a status and a percentage that
    // must be cleared for the second.
    Serve("/one.bin", test::GeneratedReply(3000, 1));
    Serve("/there.bin", test::GeneratedReply(1000, 8));
    std::ofstream(downloads_.File("there.bin")) << "keep me";
    const auto window = MakeWindow({Entry("/one.bin"), Entry("/there.bin")});
    // Copies taken while the prompt is open and compared after the run, when the window itself may
    // show something else.
    std::map<int, std::string> shown;
    // The bar runs from 0 to 100, so -1 cannot be mistaken for a value read from it.
    int bar = -1;
    const auto answer = test::ActOnWindow<CFileExistsDlg>([&](CFileExistsDlg& prompt) {
        // The window refreshes at most once per interval: it may name the entry a moment
        // after the prompt has opened.
        test::WaitUntil([&] { return Text(*window, kIdcCurrentFile) == QString::fromStdString(server_.Url("/there.bin")); });
        for (const int id : {kIdcCurrentFile, kIdcStatus, kIdcPercentage, kIdcCounter}) shown[id] = Text(*window, id).toStdString();
        bar = Bar(*window);
        test::ClickControl(&prompt, kIdcExistsSkip);
    });
    Run(*window, [&] { EXPECT_TRUE(WaitForClose()); });
    ASSERT_TRUE(answer->Acted());
    EXPECT_EQ(server_.Url("/there.bin"), shown[kIdcCurrentFile]);
    EXPECT_EQ("", shown[kIdcStatus]) << "not the local path of the file before";
    EXPECT_EQ("", shown[kIdcPercentage]);
    EXPECT_EQ(0, bar);
    EXPECT_EQ("Downloading file 2 of 2", shown[kIdcCounter]);
}

// The window's buttons while the existing-file prompt of the first of three entries, all
// in the folder already, is open: `press` runs inside the prompt's own event loop, `then`
// after it, while the window still runs.
class ButtonsUnderAPrompt : public ProgressWindowTest {
protected:
    void RunWithPromptOpen(const std::function<void(CFileExistsDlg&)>& press, const std::function<void()>& then)
    {
        // All three files exist, so each could raise the prompt, and an answer for all can be told
        // from an answer for one. The held replies keep a file that does start from completing
        // during the test.
        std::vector<QueueEntry> entries;
        for (const char* name : {"there.bin", "also.bin", "third.bin"}) {
            Serve(std::string("/") + name, HeldReply());
            std::ofstream(downloads_.File(name)) << "keep me";
            entries.push_back(Entry(std::string("/") + name));
        }
        // Kept in the member because `press` and `then` reach the window through it while Run is
        // still going on. It has to be set before the prompt can open.
        window_ = MakeWindow(std::move(entries));
        const auto answer = test::ActOnWindow<CFileExistsDlg>(press);
        Run(*window_, [&] {
            // If the prompt never appears, this leaves before `then`, and Run still aborts the
            // window.
            ASSERT_TRUE(WaitUntil([&] { return answer->Acted(); }));
            then();
        });
    }

    bool PromptOpen() const { return test::VisibleWindow<CFileExistsDlg>() != nullptr; }
    std::size_t RequestCount() const { return server_.Requests().size(); }
    bool Requested(const std::string& path) const
    {
        for (const auto& request : server_.Requests()) {
            if (request.Target() == path) return true;
        }
        return false;
    }

    std::unique_ptr<CDownloadProgressDlg> window_;
};

TEST_F(ButtonsUnderAPrompt, AbortEndsTheJobAndClosesThePrompt)
{
    // Only the window's button is pressed and the prompt gets no answer, so it must be the abort
    // that closes it.
    RunWithPromptOpen([&](CFileExistsDlg&) { test::ClickControl(window_.get(), kIdcAbort); },
                      [&] {
                          EXPECT_TRUE(WaitForClose(2s));
                          EXPECT_FALSE(PromptOpen());
                      });
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(window_->IsFinished());
    // The question about the existing file comes before the file is asked for, so the server has
    // seen nothing yet.
    EXPECT_EQ(0u, RequestCount());
}

TEST_F(ButtonsUnderAPrompt, PauseHoldsTheJobAfterTheAnswerUntilResumed)
{
    RunWithPromptOpen(
        [&](CFileExistsDlg& prompt) {
            test::ClickControl(window_.get(), kIdcPause);
            // The window must keep refreshing while the prompt is open, or the button's text would
            // not change here.
            EXPECT_TRUE(WaitUntil([&] { return Text(*window_, kIdcPause) == "Resume"; }));
            EXPECT_TRUE(window_->Job().IsPaused());
            // The answer covers all three files, so no further prompt can be what holds the job
            // back below.
            test::ClickControl(&prompt, kIdcExistsOverwriteAll);
        },
        [&] {
            EXPECT_FALSE(PromptOpen());
            // Gives a job that ignored the pause time to send its request before the count is
            // checked.
            WaitUntil([] { return false; }, 300ms);
            EXPECT_EQ(0u, RequestCount()) << "paused after the answer";
            test::ClickControl(window_.get(), kIdcPause);
            EXPECT_TRUE(WaitUntil([&] { return RequestCount() > 0; }));
            test::ClickControl(window_.get(), kIdcAbort);
        });
}

TEST_F(ButtonsUnderAPrompt, SkipPassesOverTheFileOnceThePromptIsAnswered)
{
    RunWithPromptOpen(
        [&](CFileExistsDlg& prompt) {
            // The skip is only noted while the prompt is open. It takes effect after the answer,
            // even though that answer is to overwrite.
            test::ClickControl(window_.get(), kIdcSkip);
            EXPECT_TRUE(PromptOpen()) << "a skip leaves the prompt open";
            test::ClickControl(&prompt, kIdcExistsOverwriteAll);
        },
        [&] {
            // Each file holds for half a minute: the next one asked for means the first was skipped.
            EXPECT_TRUE(WaitUntil([&] { return Requested("/also.bin"); }));
            test::ClickControl(window_.get(), kIdcAbort);
        });
    // The overwrite answer let the file be asked for before the skip passed over it. Nothing
    // counts as downloaded, because also.bin was still held when the job was aborted.
    EXPECT_TRUE(Requested("/there.bin"));
    EXPECT_EQ(0, window_->FilesDownloaded());
}

TEST_F(ButtonsUnderAPrompt, HideHidesTheWindowAndLeavesThePromptOpen)
{
    RunWithPromptOpen(
        [&](CFileExistsDlg& prompt) {
            test::ClickControl(window_.get(), kIdcHide);
            EXPECT_TRUE(WaitUntil([&] { return !window_->isVisible(); }));
            EXPECT_TRUE(PromptOpen());
            // Skipping all passes over the three files without another prompt, so the job ends by
            // itself and closes a window that is hidden at that time.
            test::ClickControl(&prompt, kIdcExistsSkipAll);
        },
        [&] { EXPECT_TRUE(WaitForClose()); });
    EXPECT_TRUE(window_->IsFinished());
}

TEST_F(ProgressWindowTest, AbortInsideACredentialPromptEndsTheJobAndClosesThePrompt)
{
    // The challenge in the reply is what makes the job ask for credentials.
    Serve("/guarded.bin", test::BasicChallenge("Members"));
    Serve("/next.bin", test::GeneratedReply(1000, 9));
    const auto window = MakeWindow({Entry("/guarded.bin"), Entry("/next.bin")});
    // The credential prompt itself is never answered: the click goes to the window behind it, so
    // the abort has to end the prompt's event loop as well.
    const auto asked = test::ActOnWindow<CCredentialDlg>([&](CCredentialDlg&) { test::ClickControl(window.get(), kIdcAbort); });
    Run(*window, [&] {
        EXPECT_TRUE(WaitForClose());
        EXPECT_EQ(nullptr, test::VisibleWindow<CCredentialDlg>());
    });
    EXPECT_TRUE(asked->Acted());
    EXPECT_FALSE(window->IsFinished());
    for (const auto& request : server_.Requests()) EXPECT_NE("/next.bin", request.Target());
}

TEST_F(ProgressWindowTest, AFailedFileSignalsTheSideBars)
{
    // No reply is registered for this path, so the server answers 404.
    const auto window = MakeWindow({Entry("/missing.bin")});
    Run(*window, [&] { EXPECT_TRUE(WaitForClose()); });
    // A failed file does not stop the job: it runs to its end with nothing downloaded, and the
    // failure shows only in the signal and the log.
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(0, window->FilesDownloaded());
    EXPECT_TRUE(side_bar_.WaitForJobError(2000));
    // The log is found in the test's own folder because SetUp points XDG_DATA_HOME there.
    std::ifstream log(data_.path() / "KorvoComputers" / "Download Harvexa" / "error_log.html");
    const std::string page(std::istreambuf_iterator<char>(log), {});
    EXPECT_NE(std::string::npos, page.find(server_.Url("/missing.bin")));
}

}  // namespace
}  // namespace harvexa::ui
