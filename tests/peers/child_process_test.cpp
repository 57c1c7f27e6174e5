/*
 * Starts real programs and checks that a stopped or destroyed ChildProcess leaves none running,
 * and that exit codes and output come back to the caller.
 */
#include "tests/support/peers/child_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

using testing::HasSubstr;

TEST(ChildProcess, StopKillsAProgramThatIgnoresSigterm) {
    TempDir dir;
    // An ignored signal stays ignored across exec, so sleep is deaf to SIGTERM just as the shell
    // was.
    ChildProcess child({"/bin/sh", "-c", "trap '' TERM; echo ignoring; exec sleep 60"}, dir.path() / "output.txt");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The output appears once the trap is set; stopping earlier could end the shell with SIGTERM
    // and spoil the test.
    while (ReadTextFile(dir.path() / "output.txt").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(child.Running());
    child.Stop(std::chrono::milliseconds(200));
    EXPECT_FALSE(child.Running());
    // Death by signal is reported as 128 plus its number, here 137.
    EXPECT_EQ(128 + SIGKILL, child.WaitForExit(std::chrono::milliseconds(0)));
    // Signal 0 only probes. ESRCH means the process was also reaped, since a zombie would still be
    // found.
    EXPECT_EQ(-1, kill(child.pid(), 0));
    EXPECT_EQ(ESRCH, errno);
}

TEST(ChildProcess, DestructorEndsTheProgram) {
    TempDir dir;
    pid_t pid;
    {
        ChildProcess child({"/bin/sleep", "60"}, dir.path() / "output.txt");
        pid = child.pid();
        ASSERT_EQ(0, kill(pid, 0));
    }
    EXPECT_EQ(-1, kill(pid, 0));
    EXPECT_EQ(ESRCH, errno);
}

TEST(RunTool, ReturnsExitCodeAndBothOutputs) {
    TempDir dir;
    const ToolResult result = RunTool({"/bin/sh", "-c", "echo to-stdout; echo to-stderr >&2; exit 3"}, dir.path());
    EXPECT_EQ(3, result.exit_code);
    EXPECT_THAT(result.output, HasSubstr("to-stdout"));
    EXPECT_THAT(result.output, HasSubstr("to-stderr"));
}

// 127 is the shell convention for a command that was not found.
TEST(RunTool, MissingProgramEndsWith127) {
    TempDir dir;
    EXPECT_EQ(127, RunTool({"/nonexistent/tool"}, dir.path()).exit_code);
}

}  // namespace
}  // namespace harvexa::test
