/*
 * Runs the real program without a usable display and expects exit code 2 and one exact error line.
 * Two display settings are combined with three command lines, which gives six runs. The
 * environment is changed in the test process and the started program inherits it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/peers/program_run.h"
#include "tests/support/test_main/scoped_variable.h"

namespace harvexa::test {
namespace {

// Every start path shows a window, so none goes on without a display; Qt would otherwise end
// the program with a message about its platform plugins.
TEST(NoDisplayProcess, TheProgramSaysADisplayIsNeededAndEnds)
{
    struct DisplayCase {
        const char* name;
        std::optional<std::string> display;
        const char* problem;
    };
    // Each problem text is the end of the expected message, so it must match the program's wording
    // exactly.
    const DisplayCase kCases[] = {
        {"nothing set", std::nullopt, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"no X server there", "unix:65001", "no X server answers on display unix:65001"},
    };
    // A platform chosen in the caller's environment could let Qt start without a display, so it is
    // removed for the whole test.
    const ScopedVariable platform("QT_QPA_PLATFORM", std::nullopt);
    const ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
    for (const DisplayCase& c : kCases) {
        // Lives for one case, so the next case starts from the caller's value again.
        const ScopedVariable display("DISPLAY", c.display);
        for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"-a"}, {"-tell"}}) {
            SCOPED_TRACE(std::string(c.name) + (arguments.empty() ? "" : ", " + arguments[0]));
            std::vector<std::string> argv{HARVEXA_PROGRAM};
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            const ProgramRun run = RunProgram(argv);
            EXPECT_EQ(2, run.exit_code);
            // Compares the whole error output, so an additional message from Qt would fail the
            // test too.
            EXPECT_EQ(std::string("Harvexa needs a display to show its windows on, and there is none: ") + c.problem +
                          ".\n",
                      run.err);
        }
    }
}

}  // namespace
}  // namespace harvexa::test
