/*
 * Checks the buffer between a working thread that reports progress and a window that displays it.
 * Changes pile up until a snapshot is taken, and only the first change after that returns true, so
 * one refresh is requested for many updates. Taking a snapshot empties the buffer, and a line
 * without news comes back as an empty optional, which is different from a line set to empty text.
 */
#include "main_program/ui/progress/pending_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace harvexa::ui {
namespace {

TEST(PendingProgress, AnUpdateKeepsTheLinesTheRulesSay)
{
    const struct {
        const char* current;
        const char* status;
        int percent;
        std::optional<std::string> currentLine;
        std::optional<int> bar;
    } kCases[] = {
        {"http://site/a.zip", "/home/a/a.zip", 0, "http://site/a.zip", 0},
        {"", "12.0 KB of 40.0 KB", 30, std::nullopt, 30},  // an empty current text leaves the line
        {"", "", -1, std::nullopt, std::nullopt},          // -1 leaves the bar, the status is emptied
    };
    // One object serves all the cases, so the empty optionals also show that values from an
    // earlier snapshot are not delivered again.
    CPendingProgress pending;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.status);
        pending.Update(c.current, c.status, c.percent);
        const ProgressSnapshot shown = pending.Take();
        EXPECT_TRUE(shown.updated);
        EXPECT_EQ(c.currentLine, shown.currentLine);
        EXPECT_EQ(c.status, shown.statusLine);
        EXPECT_EQ(c.bar, shown.barPosition);
        EXPECT_EQ(c.percent, shown.percent);
        EXPECT_EQ(c.current, shown.updateCurrentText);
    }
}

TEST(PendingProgress, OnlyTheFirstChangeAsksForARefreshAndTheLatestStateWins)
{
    CPendingProgress pending;
    EXPECT_TRUE(pending.Update("http://site/a.zip", "start", 0));
    EXPECT_FALSE(pending.Update("", "half", 50));
    EXPECT_FALSE(pending.SetCounterLine("Downloading file 1 of 3"));
    EXPECT_FALSE(pending.Update("", "done", -1));
    EXPECT_FALSE(pending.SetCurrentLine("Connecting..."));

    const ProgressSnapshot shown = pending.Take();
    EXPECT_EQ("Connecting...", shown.currentLine);
    EXPECT_EQ("Downloading file 1 of 3", shown.counterLine);
    EXPECT_EQ("done", shown.statusLine);
    EXPECT_EQ(50, shown.barPosition) << "the bar keeps the last percent it was given";
    // The snapshot's percent comes from the last update, here -1, while the bar position remains
    // 50 from the update before it.
    EXPECT_EQ(-1, shown.percent);

    const ProgressSnapshot nothing = pending.Take();
    EXPECT_FALSE(nothing.updated);
    EXPECT_FALSE(nothing.currentLine);
    EXPECT_FALSE(nothing.counterLine);
    EXPECT_TRUE(pending.SetCounterLine("Downloading file 2 of 3")) << "after a refresh the next change asks again";
}

TEST(PendingProgress, ATakenEntryDropsWhatTheEntryBeforeReportedAndKeepsTheCounter)
{
    CPendingProgress pending;
    pending.Update("http://site/a.zip", "/home/a/a.zip", 100);
    pending.SetCounterLine("Downloading file 2 of 2");
    // Returns false because the update above has already asked for a refresh that has not been
    // taken yet.
    EXPECT_FALSE(pending.TakeEntry("http://site/b.zip"));

    const ProgressSnapshot shown = pending.Take();
    EXPECT_TRUE(shown.entryTaken);
    EXPECT_FALSE(shown.updated);
    EXPECT_EQ("http://site/b.zip", shown.currentLine);
    EXPECT_EQ("Downloading file 2 of 2", shown.counterLine);
    // The status is set to empty text so that the old path disappears from the window, and the 100
    // percent of the finished file is dropped as well.
    EXPECT_EQ("", shown.statusLine);
    EXPECT_FALSE(shown.barPosition);

    EXPECT_TRUE(pending.TakeEntry("http://site/c.zip")) << "after a refresh the next entry asks again";
    pending.Update("", "/home/a/c.zip", 0);
    const ProgressSnapshot next = pending.Take();
    EXPECT_TRUE(next.entryTaken) << "the window empties the lines before it shows the update";
    EXPECT_TRUE(next.updated);
    EXPECT_EQ("/home/a/c.zip", next.statusLine);
}

TEST(PendingProgress, UpdatesFromAnotherThreadArriveWhole)
{
    constexpr int kLast = 20000;
    CPendingProgress pending;
    std::atomic<bool> written{false};
    std::thread worker([&] {
        // Text and percent both derive from i, so a snapshot that mixes two updates gives itself
        // away.
        for (int i = 0; i <= kLast; ++i) pending.Update("", "read " + std::to_string(i), i % 101);
        written = true;
    });
    // Every snapshot taken while the worker writes holds one Update whole; the final state
    // is in whichever snapshot came last, also the first one when the worker was quicker.
    std::optional<ProgressSnapshot> last;
    int torn = 0;
    const auto take = [&] {
        ProgressSnapshot shown = pending.Take();
        // Nothing new since the last snapshot, so `last` keeps the previous one.
        if (!shown.updated) return;
        // For "read 250" the number starts at position 5, and 250 % 101 = 48 must be the percent.
        if (shown.percent != std::stoi(shown.statusLine.substr(5)) % 101) ++torn;
        last = std::move(shown);
    };
    while (!written) take();
    worker.join();
    // Picks up updates written after the loop's last snapshot. If there are none, `last` already
    // holds the final one: "read 20000" with 20000 % 101 = 2.
    take();
    ASSERT_TRUE(last);
    EXPECT_EQ(0, torn);
    EXPECT_EQ("read " + std::to_string(kLast), last->statusLine);
    EXPECT_EQ(kLast % 101, last->percent);
}

}  // namespace
}  // namespace harvexa::ui
