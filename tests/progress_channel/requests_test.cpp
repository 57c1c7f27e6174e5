/*
 * Exercises the signals between a job's window and the side bars, with both ends opened in the
 * test process. One end raises a request and the other takes it with a bounded wait in
 * milliseconds; taking a request uses it up, so a second take shows whether it was left over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "main_program/engine/progress_channel/progress_channel.h"
#include "platform/kernel_objects/auto_reset_event.h"
#include "shared/channels/object_names.h"
#include "shared/progress_channel/side_bar_channel.h"

namespace harvexa {
namespace {

TEST(WindowRequestsTest, AnExportRequestInTheWindowsFirstSecondIsTakenAndIgnored) {
    CProgressChannel window;
    CSideBarChannel bar;
    ASSERT_TRUE(window.OpenChannel());
    ASSERT_TRUE(bar.AttachChannel());
    const auto opened = std::chrono::steady_clock::now();

    ASSERT_TRUE(bar.RequestExport());
    EXPECT_FALSE(window.TakeExportRequest(200));
    EXPECT_FALSE(window.TakeExportRequest(0)) << "the early request was consumed";

    // The hold-off runs from the opening of the window. The time was read after OpenChannel
    // returned, so the added 50 ms puts this request past its end.
    std::this_thread::sleep_until(opened + CProgressChannel::kExportHoldOff + std::chrono::milliseconds(50));
    ASSERT_TRUE(bar.RequestExport());
    EXPECT_TRUE(window.TakeExportRequest(200));
}

TEST(WindowRequestsTest, ShowAndHideRequestsSentBeforeAnyWindowWaitForTheNextOwner) {
    CSideBarChannel bar;
    ASSERT_TRUE(bar.AttachChannel());
    ASSERT_TRUE(bar.RequestShowWindow());
    kobj::AutoResetEvent hide;
    ASSERT_TRUE(hide.Open(kHideWindowEventName));
    // The hide request is raised on the named event itself, and it stays set until a window takes
    // it.
    hide.Set();

    CProgressChannel window;
    ASSERT_TRUE(window.OpenChannel());
    EXPECT_TRUE(window.TakeShowRequest(0));
    EXPECT_TRUE(window.TakeHideRequest(0));
    EXPECT_FALSE(window.TakeShowRequest(50));
    EXPECT_FALSE(window.TakeHideRequest(50));
}

TEST(WindowRequestsTest, TheErrorSignalReachesEverySideBarThatPassesItOn) {
    CProgressChannel window;
    CSideBarChannel first, second;
    ASSERT_TRUE(window.OpenChannel());
    ASSERT_TRUE(first.AttachChannel());
    ASSERT_TRUE(second.AttachChannel());

    window.SignalJobErrors();
    ASSERT_TRUE(first.WaitForJobError(500));
    EXPECT_FALSE(second.WaitForJobError(50)) << "one wait takes the signal";
    ASSERT_TRUE(first.PassOnJobError());
    EXPECT_TRUE(second.WaitForJobError(500));
}

TEST(WindowRequestsTest, ASideBarBeforeAnyJobFindsTheIdleState) {
    CSideBarChannel bar;
    ASSERT_TRUE(bar.AttachChannel());
    EXPECT_FALSE(bar.JobRunning());
    const ReportWaitResult wait = bar.WaitForReport(20);
    EXPECT_EQ(ReportWait::NoSignal, wait.kind);
    EXPECT_EQ(0u, wait.report.jobState);
    // No window has opened the channel, so there is no job to take a toggle and the result is
    // empty, not false.
    EXPECT_FALSE(bar.SendPauseToggle().has_value());
}

}  // namespace
}  // namespace harvexa
