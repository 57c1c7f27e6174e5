#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/shell/write_all.h"
#include "platform/shell/create_folders.h"
#include "shared/channels/object_names.h"
#include "shared/error_log/error_log.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"
#include "tests/korvo_bar/bar_page.h"
#include "tests/support/test_main/scoped_variable.h"

namespace harvexa::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST_F(KorvoBarTest, WithNoJobTheTextsStayIdle) {
    BarPage page;
    EXPECT_EQ(kIdleTexts, page.Texts());
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    // Longer than one idle cycle (50 ms wait, 2 s pause, then the next look).
    const auto until = Clock::now() + 3s;
    while (Clock::now() < until) {
        ASSERT_EQ(kIdleTexts, page.Texts());
        ASSERT_EQ(0, page.Long("PauseON"));
        ASSERT_EQ(0, page.Long("BarPosition"));
        std::this_thread::sleep_for(20ms);
    }
}

TEST_F(KorvoBarTest, AReportShowsWithinAboutASecond) {
    auto job = StartJob();
    BarPage page;
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    job->Send("publish 37");
    ASSERT_TRUE(job->WaitForLine("published 37"));
    const ShownTexts expected{"Downloading file 37 of 37", "file 37", "status 37", "37%"};
    // About a second is the rule; the bound leaves room for a loaded machine.
    ASSERT_TRUE(Eventually([&] { return page.Texts() == expected; }, 5s)) << page.Texts();
    EXPECT_EQ(37, page.Long("BarPosition"));
    EXPECT_EQ(0, page.Long("PauseON"));
}

TEST_F(KorvoBarTest, APauseReportKeepsStatusAndPercentAndMarksPaused) {
    auto job = StartJob();
    BarPage page;
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    ASSERT_NO_FATAL_FAILURE(ShowReport(*job, page, 42));
    // The window's own Pause button: an empty status text and no percent.
    job->Send("window-pause");
    const ShownTexts paused{"Downloading file 1 of 2", "current.zip...Paused", "status 42", "42%"};
    ASSERT_TRUE(Eventually([&] { return page.Texts() == paused; })) << page.Texts();
    EXPECT_EQ(1, page.Long("PauseON"));
    EXPECT_EQ(42, page.Long("BarPosition"));
}

TEST_F(KorvoBarTest, TheFinalReportShowsForAboutASecondThenIdle) {
    auto job = StartJob();
    BarPage page;
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    ASSERT_NO_FATAL_FAILURE(ShowReport(*job, page, 5));
    job->Send("final aborted");
    const ShownTexts final{"Done...", "Aborted", "Aborted", "0%"};
    ASSERT_TRUE(Eventually([&] { return page.Texts() == final; })) << page.Texts();
    const auto shown = Clock::now();
    EXPECT_EQ(0, page.Long("BarPosition"));
    ASSERT_TRUE(Eventually([&] { return page.Texts() != final; }));
    const auto gone = Clock::now();
    EXPECT_EQ(kIdleTexts, page.Texts());
    // The bar pauses a second after each report; this test may only have seen it late.
    EXPECT_GT(gone - shown, 500ms);
}

TEST_F(KorvoBarTest, AJobWithFailuresSetsDownloadErrorAgainWhenThePageClearsIt) {
    auto job = StartJob();
    BarPage page;
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    EXPECT_EQ(0, page.Long("DownloadError"));
    job->Send("errors");
    ASSERT_TRUE(Eventually([&] { return page.Long("DownloadError") == 1; }, 5s));
    ASSERT_EQ(com::S_OK, page.Put("DownloadError", com::Variant(std::int32_t{0})));
    EXPECT_EQ(0, page.Long("DownloadError"));
    // The bar passed the signal on and takes it back after its five-second pause.
    ASSERT_TRUE(Eventually([&] { return page.Long("DownloadError") == 1; }, 15s));
    // Once more only: one failed job is not told again and again.
    ASSERT_EQ(com::S_OK, page.Put("DownloadError", com::Variant(std::int32_t{0})));
    const auto until = Clock::now() + 12s;
    while (Clock::now() < until) {
        ASSERT_EQ(0, page.Long("DownloadError"));
        std::this_thread::sleep_for(50ms);
    }
}

TEST_F(KorvoBarTest, AnotherJobsFailureTakenRightAfterPassingOnIsPassedOnToo) {
    const ScopedVariable data_home("XDG_DATA_HOME", dir_.File("data"));
    auto job = StartJob();
    BarPage page;
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    kobj::AutoResetEvent job_error;
    ASSERT_TRUE(job_error.Open(kJobErrorEventName));
    const std::string log = CErrorLog::LogFilePath();
    ASSERT_EQ(0, CreateFolders(std::filesystem::path(log).parent_path().string(), 0700));
    ASSERT_TRUE(WriteFileWhole(log, "first job", 0600));
    job->Send("errors");
    ASSERT_TRUE(Eventually([&] { return page.Long("DownloadError") == 1; }, 5s));
    ASSERT_EQ(com::S_OK, page.Put("DownloadError", com::Variant(std::int32_t{0})));
    // Another bar takes the signal this one passed on, and then a second job fails while this
    // bar still pauses: the signal it takes next is not its own coming back.
    ASSERT_EQ(kobj::WaitResult::Signalled, job_error.Wait(5000));
    ASSERT_TRUE(WriteFileWhole(log, "second job, other failures", 0600));
    ASSERT_TRUE(job_error.Set());
    ASSERT_TRUE(Eventually([&] { return page.Long("DownloadError") == 1; }, 15s));
    EXPECT_EQ(kobj::WaitResult::Signalled, job_error.Wait(2000)) << "the second job's failure stopped at this bar";
}

TEST_F(KorvoBarTest, ANewWavePathIsNoticed) {
    BarPage page;
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(0, page.Long("WavePathChanged")) << "changed with nothing written";
    SettingsKey().WriteString(settings::kWavePath, "/home/user/bell.wav");
    // 700 ms is the rule; the bound leaves room for a loaded machine.
    ASSERT_TRUE(Eventually([&] { return page.Long("WavePathChanged") == 1; }, 5s));
    ASSERT_EQ(com::S_OK, page.Put("WavePathChanged", com::Variant(std::int32_t{0})));
    // The same text written again is no change.
    SettingsKey().WriteString(settings::kWavePath, "/home/user/bell.wav");
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(0, page.Long("WavePathChanged"));
}

}  // namespace
}  // namespace harvexa::test
