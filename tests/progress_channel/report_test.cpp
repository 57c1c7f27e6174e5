/*
 * Follows a job's report from publishing through the shared report block to the side bars that
 * read it. The tests with several processes drive scripted peers with Send and compare their log
 * lines, while others open the channel classes in the test process and read the block with Peek.
 * NumberedReport builds the exact line a side bar logs for a numbered publish, and DistinctReports
 * drops repeats before a log is compared.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "main_program/engine/progress_channel/progress_channel.h"
#include "shared/channels/blocks.h"
#include "shared/progress_channel/report_block.h"
#include "shared/progress_channel/side_bar_channel.h"
#include "tests/progress_channel/channel_fixture.h"

namespace harvexa::test {
namespace {

// The reports a side bar logged, each once: a report read by a side bar of another process
// counts as unread again (the reading rules know no more than the last reader's id).
std::vector<std::string> DistinctReports(const std::vector<std::string>& log) {
    std::vector<std::string> reports;
    for (const std::string& line : log) {
        if (line.rfind("report ", 0) != 0) continue;
        // Comparing neighbours drops a repeat but keeps order errors visible: a log of reports 1,
        // 1, 2 becomes 1, 2, while 1, 2, 1 stays as it is and fails the comparison.
        if (reports.empty() || reports.back() != line) reports.push_back(line);
    }
    return reports;
}

std::string NumberedReport(int k) {
    const std::string n = std::to_string(k);
    // The remainder keeps the percent between 0 and 100 in long bursts, so k = 205 gives 205 % 101
    // = 3. The last field is the job state.
    return "report Downloading file " + n + " of " + n + "|file " + n + "|status " + n + "|" + std::to_string(k % 101) + "|17";
}

TEST_F(ChannelTest, SideBarsInTwoProcessesBothSeeEveryReport) {
    auto job = StartJob("job");
    auto a = StartSideBar("a");
    auto b = StartSideBar("b");
    a->Send("read-until file 5");
    b->Send("read-until file 5");
    std::vector<std::string> expected;
    for (int k = 1; k <= 5; ++k) {
        job->Send("publish " + std::to_string(k));
        expected.push_back(NumberedReport(k));
        // Both side bars must have logged this report before the next one is published, since a
        // later publish may replace it before a slow reader looks.
        ASSERT_TRUE(a->WaitForLine(expected.back()));
        ASSERT_TRUE(b->WaitForLine(expected.back()));
    }
    ASSERT_TRUE(a->WaitForLine("read-done"));
    ASSERT_TRUE(b->WaitForLine("read-done"));
    EXPECT_EQ(expected, DistinctReports(a->LogLines()));
    EXPECT_EQ(expected, DistinctReports(b->LogLines()));
}

TEST_F(ChannelTest, NoSideBarSeesATornReport) {
    auto job = StartJob("job");
    auto a = StartSideBar("a");
    auto b = StartSideBar("b");
    a->Send("read-until Done...");
    b->Send("read-until Done...");
    job->Send("burst 20000");
    ASSERT_TRUE(job->WaitForLine("burst-done", 1, std::chrono::seconds(60)));
    job->Send("final");
    const std::string final = "report Done...|Done...|Done...|0|0";
    for (ScriptedPeer* bar : {a.get(), b.get()}) {
        // The peer also logs read-done when its own 20 seconds run out, so the check of the last
        // report is what shows that the final one arrived.
        ASSERT_TRUE(bar->WaitForLine("read-done"));
        const std::vector<std::string> reports = DistinctReports(bar->LogLines());
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(final, reports.back());
        for (const std::string& report : reports) {
            if (report == final) continue;
            // The bar in the search text skips the counter's own "file". For "|file 12|" the
            // number starts 6 characters after the bar's position, k is 12, and rebuilding the
            // whole line from it exposes fields mixed from two publishes.
            const std::size_t start = report.find("|file ") + 6;
            const int k = std::stoi(report.substr(start, report.find('|', start) - start));
            EXPECT_EQ(NumberedReport(k), report);
        }
    }
}

TEST_F(ChannelTest, TwoSideBarsOfOneProcessShareOneReadOfEachReport) {
    auto job = StartJob("job");
    auto other = StartSideBar("other");
    CSideBarChannel first, second;
    ASSERT_TRUE(first.AttachChannel());
    ASSERT_TRUE(second.AttachChannel());

    other->Send("read-until file 1");
    job->Send("publish 1");
    ASSERT_TRUE(other->WaitForLine(NumberedReport(1)));
    other->Send("exit");
    ASSERT_TRUE(other->Process().WaitForExit(std::chrono::seconds(10)).has_value());

    // The last reader was the other process, so this process still finds the report unread. Its
    // first read then makes the report AlreadyRead for the second object, which still gets the
    // contents.
    const ReportWaitResult read = first.WaitForReport(5000);
    ASSERT_EQ(ReportWait::NewReport, read.kind);
    EXPECT_EQ("file 1", read.report.currentLine);
    const ReportWaitResult shared = second.WaitForReport(5000);
    EXPECT_EQ(ReportWait::AlreadyRead, shared.kind);
    EXPECT_EQ("file 1", shared.report.currentLine);
    EXPECT_EQ(kJobRunning, shared.report.jobState);
}

TEST_F(ChannelTest, TheFinalReportWaitsForASideBarThatHoldsTheReportLock) {
    auto job = StartJob("job");
    auto bar = StartSideBar("bar");
    CReportBlock block;
    ASSERT_TRUE(block.Open());
    job->Send("publish 1");
    ASSERT_TRUE(job->WaitForLine("published 1"));
    bar->Send("hold-report 300");
    ASSERT_TRUE(bar->WaitForLine("holding report"));
    job->Send("final");
    ASSERT_TRUE(job->WaitForLine("final"));
    ASSERT_TRUE(bar->WaitForLine("released report"));

    // Had the job given up on the lock, the block would still show file 1 here.
    const std::optional<ProgressReport> report = block.Peek();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ("Done...", report->counterLine);
    EXPECT_EQ("Done...", report->currentLine);
    EXPECT_EQ(0u, report->jobState);
}

TEST_F(ChannelTest, ASideBarThatNeverLetsGoOfTheReportLockDoesNotHoldUpTheJobsEnd) {
    auto job = StartJob("job");
    auto bar = StartSideBar("bar");
    // Without a number the peer keeps the lock until it ends, so the job can finish only by going
    // on without it.
    bar->Send("hold-report");
    ASSERT_TRUE(bar->WaitForLine("holding report"));
    job->Send("final");
    EXPECT_TRUE(job->WaitForLine("final"));
    job->Send("exit");
    EXPECT_TRUE(job->WaitForLine("closed"));
}

struct PublishCase {
    const char* name;
    std::string current;
    std::string status;
    int percent;
    bool final;
    FileCounter counter;
    std::string counterLine, currentLine, statusLine;
    std::uint32_t percentField, jobState;
};

TEST(PublishProgressTest, EveryFieldOfTheReport) {
    const std::string longText(300, 'x');
    std::string twoByteChars;
    for (int i = 0; i < 130; ++i) twoByteChars += "\xC3\xA9";  // 260 bytes of "é"
    // The counter adds the files left to the current number, so {2, 3} gives 2 of 5. Text fields
    // hold at most 255 bytes and are cut between characters: 300 x's become 255, while the 260
    // bytes of two-byte characters become 254, since 255 would split the 128th.
    const PublishCase cases[] = {
        {"a running file", "...a.zip", "10 KB of 20 KB", 50, false, {2, 3},
         "Downloading file 2 of 5", "...a.zip", "10 KB of 20 KB", 50, kJobRunning},
        {"no percent: paused or appended", "a.zip...Paused", "", -1, false, {1, 0},
         "Downloading file 1 of 1", "a.zip...Paused", "", kNoPercent, kJobRunning},
        {"the closing report", "Aborted", "Aborted", 0, true, {4, 1}, "Done...", "Aborted", "Aborted", 0, 0},
        {"texts longer than their fields", longText, twoByteChars, 7, false, {1, 1},
         "Downloading file 1 of 2", std::string(255, 'x'), twoByteChars.substr(0, 254), 7, kJobRunning},
    };
    CProgressChannel channel;
    ASSERT_TRUE(channel.OpenChannel());
    ASSERT_TRUE(channel.OwnsChannel());
    CReportBlock block;
    ASSERT_TRUE(block.Open());
    for (const PublishCase& c : cases) {
        SCOPED_TRACE(c.name);
        channel.PublishProgress(c.current, c.status, c.percent, c.final, c.counter);
        const std::optional<ProgressReport> report = block.Peek();
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(static_cast<std::uint32_t>(getpid()), report->writerPid);
        EXPECT_EQ(c.counterLine, report->counterLine);
        EXPECT_EQ(c.currentLine, report->currentLine);
        EXPECT_EQ(c.statusLine, report->statusLine);
        EXPECT_EQ(c.percentField, report->percent);
        EXPECT_EQ(c.jobState, report->jobState);
    }
}

TEST(PublishProgressTest, AWindowThatDoesNotOwnTheChannelPublishesNothing) {
    CProgressChannel owner, second;
    ASSERT_TRUE(owner.OpenChannel());
    ASSERT_TRUE(second.OpenChannel());
    ASSERT_FALSE(second.OwnsChannel());
    owner.PublishProgress("...a.zip", "running", 10, false, {1, 0});
    second.PublishProgress("...b.zip", "from the second", 20, false, {1, 0});
    CReportBlock block;
    ASSERT_TRUE(block.Open());
    EXPECT_EQ("...a.zip", block.Peek().value().currentLine);
}

}  // namespace
}  // namespace harvexa::test
