/*
 * Drives side bars and job windows in separate processes and checks how pause, skip and abort
 * travel between them through the shared command block. A test sends script lines to a peer, waits
 * for the matching line in a log, and only then reads the flags. A job has to publish a report
 * before side bars will send it commands, so tests wait for "published 1" first. After an abort,
 * or with no running job, a command must have no effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/progress_channel/channel_fixture.h"

namespace harvexa::test {
namespace {

// One step of a command scenario: who acts, what it sends, and what must follow: a line
// of the job's log (seen `count` times in all) and the PauseFlag left in the block.
struct Step {
    char actor;  // 'A' or 'B': a side bar; 'J': the job window; 'N': the job closes and a new one opens
    const char* command;
    const char* jobLine;
    int count;
    int pauseFlag;  // -1: not looked at
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// The flag and the job's own state can differ. The window's own button pauses the job but leaves
// the flag at 0, so the next toggle sets it to 1 and sends a second "pause". In the last scenario
// the flag stays 1 across the change of jobs, so the new job gets "resume" though it was never
// paused. That scenario must stay last: it ends with the flag at 1, and the fixture holds the
// block for the whole test, while the first steps expect to start from 0.
const Scenario kScenarios[] = {
    {"two side bars: pause, pause again to resume, skip while paused, abort",
     {{'A', "pause", "pause", 1, 1},
      {'B', "pause", "resume", 1, 0},
      {'A', "pause", "pause", 2, 1},
      {'B', "skip", "skip", 1, 0},
      {'B', "", "resume", 2, 0},
      {'A', "abort", "abort", 1, 0}}},
    {"pause from the window's own button, then two side-bar toggles",
     {{'J', "window-pause", "pause", 1, 0},
      {'A', "pause", "pause", 2, 1},
      {'B', "pause", "resume", 1, 0}}},
    {"a job paused from a side bar ends by its own Abort; the next job's first toggle resumes",
     {{'A', "pause", "pause", 1, 1},
      {'N', "", "owner", 1, 1},
      {'B', "pause", "resume", 1, 0},
      {'A', "pause", "pause", 1, 1}}},
};

TEST_F(ChannelTest, SideBarCommandsFromTwoProcesses) {
    int scenarios = 0;
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        const std::string prefix = "scenario" + std::to_string(++scenarios);
        auto a = StartSideBar(prefix + "-a");
        auto b = StartSideBar(prefix + "-b");
        int jobs = 0;
        auto job = StartJob(prefix + "-job" + std::to_string(++jobs));
        job->Send("publish 1");
        ASSERT_TRUE(job->WaitForLine("published 1"));
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE(std::string(1, step.actor) + " " + step.command);
            if (step.actor == 'N') {
                job->Send("exit");
                // The old job must have closed the channel before the next one starts, or the new
                // one would log "not-owner". Its log is a new one, so the counts start again from
                // 1.
                ASSERT_TRUE(job->WaitForLine("closed"));
                job = StartJob(prefix + "-job" + std::to_string(++jobs));
                job->Send("publish 1");
                ASSERT_TRUE(job->WaitForLine("published 1"));
            } else if (*step.command != '\0') {
                ScriptedPeer& actor = step.actor == 'A' ? *a : step.actor == 'B' ? *b : *job;
                actor.Send(step.command);
            }
            // The log line comes first because the flag is settled only once the job has acted.
            ASSERT_TRUE(job->WaitForLine(step.jobLine, step.count));
            if (step.pauseFlag >= 0) {
                EXPECT_EQ(static_cast<std::uint32_t>(step.pauseFlag), Flags().pause);
            }
        }
        job->Send("exit");
        ASSERT_TRUE(job->WaitForLine("closed"));
    }
}

TEST_F(ChannelTest, AnAbortClearsEveryFlagAndEndsTheListener) {
    auto bar = StartSideBar("bar");
    auto job = StartJob("job");
    job->Send("publish 1");
    ASSERT_TRUE(job->WaitForLine("published 1"));
    bar->Send("pause");
    ASSERT_TRUE(job->WaitForLine("pause"));
    bar->Send("abort");
    ASSERT_TRUE(job->WaitForLine("abort"));
    const CommandFlags flags = Flags();
    EXPECT_EQ(0u, flags.abort);
    EXPECT_EQ(0u, flags.skip);
    EXPECT_EQ(0u, flags.pause);
    bar->Send("skip");
    // The side bar still sends the command, since the job has not closed its channel; the silence
    // in the job's log shows that its listener has ended.
    ASSERT_TRUE(bar->WaitForLine("sent skip"));
    EXPECT_FALSE(job->WaitForLine("skip", 1, std::chrono::milliseconds(300)));
}

TEST_F(ChannelTest, NoCommandIsSentWhileNoJobRuns) {
    auto bar = StartSideBar("bar");
    bar->Send("pause");
    EXPECT_TRUE(bar->WaitForLine("not-sent pause"));
    auto job = StartJob("job");
    // The process keeps running after its closing report, so this shows that the report, not the
    // end of the process, stops the commands.
    job->Send("final");
    ASSERT_TRUE(job->WaitForLine("final"));
    bar->Send("abort");
    EXPECT_TRUE(bar->WaitForLine("not-sent abort"));
    EXPECT_FALSE(job->WaitForLine("abort", 1, std::chrono::milliseconds(200)));
}

TEST_F(ChannelTest, ASideBarKilledWhileHoldingTheCommandMutexBlocksNoOtherSideBar) {
    auto job = StartJob("job");
    job->Send("publish 1");
    ASSERT_TRUE(job->WaitForLine("published 1"));
    auto holder = StartSideBar("holder");
    holder->Send("hold");
    ASSERT_TRUE(holder->WaitForLine("holding"));
    // The holder dies without releasing the mutex, so the next side bar has to be able to take it
    // over from a dead owner.
    holder->Kill();

    auto other = StartSideBar("other");
    other->Send("pause");
    EXPECT_TRUE(other->WaitForLine("sent pause 1"));
    EXPECT_TRUE(job->WaitForLine("pause"));
}

}  // namespace
}  // namespace harvexa::test
