/*
 * Runs the four built programs as real processes and checks how they answer --help and --version:
 * exit code 0, nothing on standard error, and text on standard output. The fixture takes the
 * display variables away for each test. Further tests check that the main program's answers leave
 * the settings alone and that the registry tool gives one usage text for both of its help
 * switches.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"
#include "tests/support/peers/program_run.h"
#include "tests/support/test_main/scoped_variable.h"

namespace harvexa::test {
namespace {

struct Command {
    const char* name;
    const char* path;
};

// The name is more than a label for traces: the help text must contain it and the version line
// must begin with it, so it has to match the program's own spelling.
const Command kCommands[] = {
    {"Harvexa", HARVEXA_PROGRAM},
    {"HarvexaGrab", HARVEXA_GRAB_PROGRAM},
    {"harvexa-reg", HARVEXA_REG_PROGRAM},
    {"HarvexaHost", HARVEXA_HOST_PROGRAM},
};

// No display and no Qt platform: the answers must come before any window system is needed.
class InfoSwitchProcessTest : public testing::Test {
protected:
    ScopedVariable no_display_{"DISPLAY", std::nullopt};
    ScopedVariable no_wayland_{"WAYLAND_DISPLAY", std::nullopt};
    ScopedVariable no_platform_{"QT_QPA_PLATFORM", std::nullopt};
};

TEST_F(InfoSwitchProcessTest, HelpTellsUsageExitCodesAndEnvironmentOnStandardOutput) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.name);
        const ProgramRun run = RunProgram({command.path, "--help"});
        EXPECT_EQ(0, run.exit_code);
        EXPECT_EQ("", run.err);
        EXPECT_NE(std::string::npos, run.out.find(command.name)) << run.out;
        EXPECT_NE(std::string::npos, run.out.find("Exit status")) << run.out;
        EXPECT_NE(std::string::npos, run.out.find("HARVEXA_REGISTRY")) << run.out;
        EXPECT_NE(std::string::npos, run.out.find("--version")) << run.out;
    }
}

TEST_F(InfoSwitchProcessTest, VersionIsTheProductVersionAndOneRevisionForAllCommands) {
    // A set keeps equal revisions once, so its size is 1 only if the programs agree; one "unknown"
    // beside a hash would make it 2.
    std::set<std::string> revisions;
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.name);
        const ProgramRun run = RunProgram({command.path, "--version"});
        EXPECT_EQ(0, run.exit_code);
        EXPECT_EQ("", run.err);
        std::smatch match;
        // regex_match must cover the whole output, so an extra line fails. "HarvexaGrab 2.2
        // (revision 0123abc)" and a newline would match; a revision of 6 digits or with capital
        // letters would not.
        const std::regex line(std::string("^") + command.name + R"( 2\.2 \(revision ([0-9a-f]{7,40}|unknown)\)\n$)");
        ASSERT_TRUE(std::regex_match(run.out, match, line)) << run.out;
        revisions.insert(match[1]);
    }
    EXPECT_EQ(1u, revisions.size());
}

TEST_F(InfoSwitchProcessTest, TheMainProgramsAnswersChangeNoSetting) {
    for (const char* info : {"--help", "--version"}) {
        SCOPED_TRACE(info);
        ASSERT_EQ(0, RunProgram({HARVEXA_PROGRAM, info}).exit_code);
    }
    // A start of the program would have migrated and written "CPDONE".
    EXPECT_EQ(0u, SettingsKey().ReadDword(settings::kCpDone, 0));
}

TEST_F(InfoSwitchProcessTest, TheRegistryToolsHelpIsItsUsage) {
    const ProgramRun help = RunProgram({HARVEXA_REG_PROGRAM, "--help"});
    const ProgramRun question = RunProgram({HARVEXA_REG_PROGRAM, "/?"});
    EXPECT_EQ(0, question.exit_code);
    EXPECT_EQ(question.out, help.out);
    // Two empty outputs would also be equal, so the text itself is checked as well.
    EXPECT_NE(std::string::npos, help.out.find("harvexa-reg QUERY KeyName")) << help.out;
}

}  // namespace
}  // namespace harvexa::test
