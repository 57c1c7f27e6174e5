/*
 * Clicks the progress window's buttons while the file-exists prompt is still waiting for an
 * answer, and checks what each does to the job, the prompt and the files. StartWithPromptOpen has
 * to come first in each test: it fills the snapshots and window ids that Press and Answer click
 * with, and the request count that later checks compare against. Most outcomes are then read from
 * three places: the closing notice, the site's request log and the contents of the folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "tests/e2e/download_fixture.h"

namespace harvexa::test {
namespace {

using nlohmann::json;

// Three bytes that no downloaded file could be mistaken for, since the smallest file of the site
// has 1536.
constexpr char kOldContent[] = "old";

// The progress window's buttons, clicked with the mouse while the "Warning" prompt for the
// first file is open. archive.zip holds half-way for a second, so that a skip finds its
// transfer running.
class ProgressUnderPromptTest : public DownloadEndToEndTest {
protected:
    // The file has 5000 bytes, so the hold comes after 2500 of them.
    ProgressUnderPromptTest() : DownloadEndToEndTest("archive.zip", std::chrono::seconds(1)) {}

    // Every file of the site is in the folder already: Enter in the picker starts the job, and
    // the prompt for archive.zip opens beside the progress window.
    void StartWithPromptOpen() {
        for (const auto& file : site.files()) std::ofstream(downloads / file.name) << kOldContent;
        json picker;
        std::string picker_window;
        ASSERT_NO_FATAL_FAILURE(OpenPicker(picker, picker_window));
        ASSERT_TRUE(windows.SendKeys(picker_window, {"Return"}));
        // The prompt and the progress window belong to the same job but open separately, so each
        // is waited for before its id or controls are used.
        ASSERT_TRUE(probe.WaitForWindow(
            kFileExistsTitle, "it is shown", [](const json&) { return true; }, prompt));
        ASSERT_TRUE(windows.WaitFor(kFileExistsTitle, prompt_window));
        ASSERT_TRUE(windows.WaitFor(kProgressTitle, progress_window));
        ASSERT_TRUE(probe.WaitForWindow(
            kProgressTitle, "it counts the first file",
            [](const json& window) { return ControlText(window, kCounterId) == "Downloading file 1 of 3"; }, progress));
        // Filling in the picker's sizes may already have asked for this file, so the tests compare
        // with this count and not with zero.
        requests_before_answer = site.RequestsFor("archive.zip");
    }

    // The position comes from the stored snapshot, not from a new look at the window.
    testing::AssertionResult Press(int id) { return windows.ClickInside(progress_window, Control(progress, id)["rect"]); }
    testing::AssertionResult Answer(int id) { return windows.ClickInside(prompt_window, Control(prompt, id)["rect"]); }

    std::string Contents(const std::string& name) const {
        // A file that cannot be opened reads as empty, which differs from the old content, so a
        // deleted file fails the comparison too.
        std::ifstream file(downloads / name);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    json progress;
    json prompt;
    std::string progress_window;
    std::string prompt_window;
    std::size_t requests_before_answer = 0;
};

TEST_F(ProgressUnderPromptTest, TheWindowNamesTheFileOfThePromptAndShowsNoPlaceholder) {
    ASSERT_NO_FATAL_FAILURE(StartWithPromptOpen());

    EXPECT_EQ(site.FileUrl("archive.zip"), ControlText(progress, kCurrentFileId)) << progress.dump(1);
    EXPECT_EQ("", ControlText(progress, kStatusId));
    EXPECT_EQ("", ControlText(progress, kPercentageId));
    for (const char* placeholder : {"Static", "60%", "Image 7 of 9"}) EXPECT_FALSE(ShowsText(progress, placeholder));
    ASSERT_TRUE(Answer(kFileExistsSkipAllId));
    // Every file exists and is skipped, so the notice must report 0 files and 0 bytes.
    ASSERT_NO_FATAL_FAILURE(ExpectNoticeThenClose(0, 0));
}

TEST_F(ProgressUnderPromptTest, AbortEndsTheJobAndClosesThePrompt) {
    ASSERT_NO_FATAL_FAILURE(StartWithPromptOpen());

    ASSERT_TRUE(Press(kAbortId));

    // Nobody answers the prompt here; it has to close because the job was aborted.
    EXPECT_TRUE(windows.WaitUntilClosed(prompt_window, std::chrono::seconds(5)));
    EXPECT_TRUE(windows.WaitUntilClosed(progress_window, std::chrono::seconds(5)));
    ASSERT_TRUE(display.WaitUntilEnded(MainProgram(), std::chrono::seconds(10)));
    EXPECT_EQ(display.ExitCodes(MainProgram()), std::vector<int>{0});
    // An unchanged count shows that the abort did not start the transfer the prompt was holding
    // back.
    EXPECT_EQ(site.RequestsFor("archive.zip"), requests_before_answer);
    for (const auto& file : site.files()) EXPECT_EQ(kOldContent, Contents(file.name)) << file.name;
}

TEST_F(ProgressUnderPromptTest, PauseHoldsTheJobAfterTheAnswerUntilResumed) {
    ASSERT_NO_FATAL_FAILURE(StartWithPromptOpen());

    ASSERT_TRUE(Press(kPauseId));
    // The answer must not be given before the pause has taken hold, or the transfer could start
    // first. The button's new text is the sign of that.
    ASSERT_TRUE(probe.WaitForWindow(
        kProgressTitle, "Pause reads Resume",
        [](const json& window) { return ControlText(window, kPauseId) == "Resume"; }, progress,
        std::chrono::seconds(5)));
    ASSERT_TRUE(Answer(kFileExistsOverwriteAllId));
    ASSERT_TRUE(windows.WaitUntilClosed(prompt_window));
    // There is no event to wait for when nothing should happen, so the job gets a second in which
    // it could wrongly start.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(site.RequestsFor("archive.zip"), requests_before_answer) << "nothing is fetched while paused";

    // The same button resumes the job, and the overwrite answer given during the pause now applies
    // to all three files.
    ASSERT_TRUE(Press(kPauseId));
    ASSERT_NO_FATAL_FAILURE(ExpectNoticeOfAllFilesThenClose());
    for (const auto& file : site.files()) ExpectDownloaded(file.name, file);
}

TEST_F(ProgressUnderPromptTest, SkipPassesOverTheFileOnceThePromptIsAnswered) {
    ASSERT_NO_FATAL_FAILURE(StartWithPromptOpen());

    ASSERT_TRUE(Press(kSkipId));
    // Gives the skip time to close the prompt by mistake before its visibility is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(windows.IsVisible(prompt_window)) << "a skip leaves the prompt open";
    ASSERT_TRUE(Answer(kFileExistsOverwriteAllId));

    const auto& files = site.files();
    // Only the other two files count: 3000 + 1536 = 4536 bytes. Overwrite All does not bring the
    // skipped file back.
    ASSERT_NO_FATAL_FAILURE(ExpectNoticeThenClose(2, files[1].size + files[2].size));
    ExpectDownloaded(files[1].name, files[1]);
    ExpectDownloaded(files[2].name, files[2]);
}

TEST_F(ProgressUnderPromptTest, HideHidesTheWindowAndThePromptStaysOpen) {
    ASSERT_NO_FATAL_FAILURE(StartWithPromptOpen());

    ASSERT_TRUE(Press(kHideId));

    // Hiding counts as closed for this wait, although the program is still running and its prompt
    // is still open.
    EXPECT_TRUE(windows.WaitUntilClosed(progress_window, std::chrono::seconds(5)));
    EXPECT_TRUE(windows.IsVisible(prompt_window));
    ASSERT_TRUE(Answer(kFileExistsSkipAllId));
    ASSERT_NO_FATAL_FAILURE(ExpectNoticeThenClose(0, 0));
    // The job goes on without its window, and skipping all must leave the old files as they were.
    for (const auto& file : site.files()) EXPECT_EQ(kOldContent, Contents(file.name)) << file.name;
}

}  // namespace
}  // namespace harvexa::test
