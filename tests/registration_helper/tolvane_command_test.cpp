/*
 * Runs the built program as a child process, with the three display variables cleared by the
 * fixture, and checks its exit code and what it prints: once for `--help`, once for a plain start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/peers/program_run.h"

namespace harvexa::test {
namespace {

// The command line of the real Tolvane, without a display.
class TolvaneCommandTest : public testing::Test {
protected:
    ScopedVariable no_display_{"DISPLAY", std::nullopt};
    ScopedVariable no_wayland_{"WAYLAND_DISPLAY", std::nullopt};
    ScopedVariable no_platform_{"QT_QPA_PLATFORM", std::nullopt};
};

TEST_F(TolvaneCommandTest, HelpEndsWithTheWayToTheExtensionBesideTheProgram) {
    const ProgramRun run = RunProgram({HARVEXA_TOLVANE, "--help"});

    EXPECT_EQ(run.exit_code, 0);
    // The expected folder comes from the path the program is started by: for `/opt/x/Tolvane` the
    // help has to end with `/opt/x/extension` and a line break.
    const std::string folder = std::filesystem::path(HARVEXA_TOLVANE).parent_path().string();
    EXPECT_TRUE(run.out.ends_with("\"Load unpacked\" and choose " + folder + "/extension\n")) << run.out;
}

TEST_F(TolvaneCommandTest, WithoutADisplayItSaysSoAndEndsWithTwo) {
    const ProgramRun run = RunProgram({HARVEXA_TOLVANE});

    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("Tolvane needs a display"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace harvexa::test
