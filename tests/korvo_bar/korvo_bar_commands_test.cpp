#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/kernel_objects/shared_memory.h"
#include "shared/channels/blocks.h"
#include "shared/channels/object_names.h"
#include "shared/progress_channel/command_block.h"
#include "tests/korvo_bar/bar_page.h"

namespace harvexa::test {
namespace {

using namespace std::chrono_literals;

// What the job was told: its log without the lines of its own reports.
std::vector<std::string> JobCommands(const ScriptedPeer& job) {
    std::vector<std::string> commands;
    for (const std::string& line : job.LogLines()) {
        if (line == "abort" || line == "skip" || line == "pause" || line == "resume") commands.push_back(line);
    }
    return commands;
}

struct CommandCase {
    const char* command;
    std::vector<std::string> jobHears;
    ShownTexts shown;  // right after the call, before the job's next report
    std::int32_t pauseOn;
};

const CommandCase kCommandCases[] = {
    {"AbortDownload", {"abort"}, {"Aborting...", "Aborting...", "Aborting...", "0%"}, 0},
    // A skip also resumes a paused job.
    {"SkipCurrent", {"skip", "resume"}, {"Downloading file 3 of 3", "Skipping...", "status 3", "3%"}, 0},
    {"PauseDownload", {"pause"}, {"Downloading file 3 of 3", "Pausing...", "status 3", "3%"}, 1},
};

TEST_F(KorvoBarTest, EachCommandReachesTheJobAndShowsItsText) {
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.command);
        auto job = StartJob(c.command);
        BarPage page;
        ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
        ASSERT_NO_FATAL_FAILURE(ShowReport(*job, page, 3));
        // The bar now sits in its pause after the report, so the job's answer shows only later.
        ASSERT_EQ(com::S_OK, page.Call(c.command));
        EXPECT_EQ(c.shown, page.Texts());
        EXPECT_EQ(c.pauseOn, page.Long("PauseON"));
        ASSERT_TRUE(job->WaitForLine(c.jobHears.back()));
        EXPECT_EQ(c.jobHears, JobCommands(*job));
        job->Send("exit");
        ASSERT_TRUE(job->WaitForLine("closed"));
    }
}

TEST_F(KorvoBarTest, TwoPausesPauseAndResumeTheJob) {
    auto job = StartJob();
    BarPage page;
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    ASSERT_NO_FATAL_FAILURE(ShowReport(*job, page, 3));
    ASSERT_EQ(com::S_OK, page.Call("PauseDownload"));
    ASSERT_TRUE(Eventually([&] { return page.Text("IEMsg") == "current.zip...Paused"; }));
    EXPECT_EQ(1, page.Long("PauseON"));

    ASSERT_EQ(com::S_OK, page.Call("PauseDownload"));
    EXPECT_EQ("Pausing...", page.Text("IEMsg"));
    EXPECT_EQ(0, page.Long("PauseON"));
    const ShownTexts resumed{"Downloading file 1 of 2", "current.zip...Resuming", "status 3", "40%"};
    ASSERT_TRUE(Eventually([&] { return page.Texts() == resumed; })) << page.Texts();
    EXPECT_EQ(0, page.Long("PauseON"));
    EXPECT_EQ((std::vector<std::string>{"pause", "resume"}), JobCommands(*job));
}

TEST_F(KorvoBarTest, CommandsWhileNoJobRunsChangeNothing) {
    auto job = StartJob();
    kobj::SharedMemory commandBlock;
    ASSERT_TRUE(commandBlock.Open(kCommandBlockName, sizeof(CommandBlock)));
    BarPage page;
    // Before the view exists, then with the channel open but no report yet (JobState 0).
    EXPECT_EQ(com::S_FALSE, page.Call("PauseDownload"));
    for (bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "channel open" : "no channel");
        if (attached) {
            ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
        }
        for (const char* command : {"AbortDownload", "SkipCurrent", "PauseDownload"}) {
            if (!attached && std::string(command) == "PauseDownload") continue;
            EXPECT_EQ(com::S_OK, page.Call(command)) << command;
        }
        EXPECT_EQ(kIdleTexts, page.Texts());
        EXPECT_EQ(0, page.Long("PauseON"));
        const CommandFlags flags = ReadCommandFlags(commandBlock.Data());
        EXPECT_EQ(0u, flags.abort + flags.skip + flags.pause) << "a command was written";
    }
    // The listener takes a command within 50 ms; give it far longer to hear one.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(JobCommands(*job).empty());
}

TEST_F(KorvoBarTest, WindowRequestsAreSentOnlyOnceTheViewExists) {
    struct Request {
        const char* method;
        const char* event;
    };
    for (const Request r : {Request{"ExportLinks", kExportLinksEventName}, Request{"ShowProgressWindow", kShowWindowEventName}}) {
        SCOPED_TRACE(r.method);
        kobj::AutoResetEvent event;
        ASSERT_TRUE(event.Open(r.event));
        BarPage page;
        EXPECT_EQ(com::S_OK, page.Call(r.method));
        EXPECT_EQ(kobj::WaitResult::TimedOut, event.Wait(200));
        ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
        // No job runs: the request is still made, for the next window to find.
        EXPECT_EQ(com::S_OK, page.Call(r.method));
        EXPECT_EQ(kobj::WaitResult::Signalled, event.Wait(2000));
    }
}

}  // namespace
}  // namespace harvexa::test
