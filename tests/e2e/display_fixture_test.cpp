/*
 * Starts a private X display, runs small programs on it and checks that the display, window and
 * widget helpers report what really happened. A test calls Start, launches a program, then turns
 * its window title into a window id that the key, visibility and screenshot calls take. The later
 * tests follow processes instead of windows: what Stop ends, and what happens to children whose
 * parent has already gone. Each test builds its own temporary folder and display, so no state
 * passes between tests.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <unistd.h>

#include "tests/support/display/display_windows.h"
#include "tests/support/display/marked_processes.h"
#include "tests/support/display/widget_probe.h"
#include "tests/support/display/xvfb_display.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Width and height from the IHDR chunk, which a PNG file always carries first.
PngSize ReadPngSize(const std::filesystem::path& png) {
    // The signature takes 8 bytes, then come the chunk length and type at 4 bytes each, so width
    // starts at 16 and height at 20. Both end within the 24 bytes required below. A missing or
    // foreign file gives 0 by 0 instead of failing here.
    const std::string bytes = ReadTextFile(png);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return {};
    auto big_endian = [&](std::size_t at) {
        std::uint32_t value = 0;
        // The cast matters where char is signed: a byte of 0x80 or more would be sign-extended and
        // set all higher bits. Bytes 0, 0, 3, 32 give 3 * 256 + 32 = 800.
        for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {big_endian(16), big_endian(20)};
}

// Drops the leading colon, so ":5" becomes "/tmp/.X11-unix/X5". The name must not be empty, or
// substr throws.
std::filesystem::path SocketOf(const std::string& display_name) { return "/tmp/.X11-unix/X" + display_name.substr(1); }

class DisplayFixtureTest : public testing::Test {
protected:
    // Declaration order matters: the display is built from the folder's path and the window helper
    // from the display, and they are destroyed in reverse.
    TempDir dir;
    XvfbDisplay display{dir.path()};
    DisplayWindows windows{display};
};

TEST_F(DisplayFixtureTest, KeysReachTheWindowFoundByItsTitle) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        int exit_code;
        bool prints_text;
    };
    // The exit codes are those of the probe window program. Escape rejects its dialog, which
    // returns 3 before the printf, so the typed "hi" must not turn up in the log.
    const Case kCases[] = {
        {"typed text then Enter on the default button", {"h", "i", "Return"}, 0, true},
        {"Escape rejects", {"h", "i", "Escape"}, 3, false},
    };
    ASSERT_TRUE(display.Start());
    int run = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new number for each case gives it its own title and log, so the second case cannot
        // find the first one's window or output.
        const std::string title = "Probe window " + std::to_string(++run);
        const auto output = dir.path() / ("probe-" + std::to_string(run) + ".log");
        ChildProcess& probe = display.Launch({HARVEXA_PROBE_WINDOW, title}, output);
        std::string window;
        ASSERT_TRUE(windows.WaitFor(title, window));
        EXPECT_TRUE(windows.IsVisible(window));
        ASSERT_TRUE(windows.SendKeys(window, c.keys));
        EXPECT_TRUE(windows.WaitUntilClosed(window));
        EXPECT_EQ(probe.WaitForExit(std::chrono::seconds(10)), c.exit_code);
        // Read only after the exit, when the program has flushed its output.
        const std::string printed = ReadTextFile(output);
        EXPECT_EQ(printed.find("hi\n") != std::string::npos, c.prints_text) << printed;
    }
}

TEST_F(DisplayFixtureTest, WaitForNamesTheWindowsThatAreThere) {
    ASSERT_TRUE(display.Start());
    display.Launch({HARVEXA_PROBE_WINDOW, "Present (1)"}, dir.path() / "probe.log");
    std::string window;
    ASSERT_TRUE(windows.WaitFor("Present (1)", window));
    // "Present" is only the start of the open window's title, so a match on part of a title would
    // wrongly succeed. The wait is expected to run out, hence the short limit.
    const auto missing = windows.WaitFor("Present", window, std::chrono::milliseconds(500));
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("\"Present (1)\""), std::string::npos) << missing.message();
}

TEST_F(DisplayFixtureTest, ScreenshotsAreOfTheScreenOrOfOneWindow) {
    ASSERT_TRUE(display.Start("800x600x24"));
    display.Launch({HARVEXA_PROBE_WINDOW, "Pictured"}, dir.path() / "probe.log");
    std::string window;
    ASSERT_TRUE(windows.WaitFor("Pictured", window));

    ASSERT_TRUE(windows.Screenshot("root", dir.path() / "screen.png"));
    const PngSize screen = ReadPngSize(dir.path() / "screen.png");
    EXPECT_EQ(screen.width, 800u);
    EXPECT_EQ(screen.height, 600u);

    ASSERT_TRUE(windows.Screenshot(window, dir.path() / "window.png"));
    const PngSize shot = ReadPngSize(dir.path() / "window.png");
    // An unreadable picture comes back as 0 by 0, which would pass both upper limits; this check
    // rules that out.
    EXPECT_GT(shot.width, 0u);
    EXPECT_LT(shot.width, 800u);
    EXPECT_LT(shot.height, 600u);
}

TEST_F(DisplayFixtureTest, StopEndsTheProgramsAndTheServer) {
    ASSERT_TRUE(display.Start());
    ASSERT_TRUE(std::filesystem::exists(SocketOf(display.name())));
    const pid_t server = display.server_pid();
    // The pids are copied before Stop, as they are needed after the processes have gone.
    const pid_t probe = display.Launch({HARVEXA_PROBE_WINDOW, "Ended"}, dir.path() / "probe.log").pid();
    std::string window;
    ASSERT_TRUE(windows.WaitFor("Ended", window));

    display.Stop();
    // Signal 0 delivers nothing and only tests whether the pid exists. A zombie still exists, so
    // this holds only once the probe has been reaped as well.
    EXPECT_NE(kill(probe, 0), 0);
    // The display number itself may already serve another test's server.
    EXPECT_NE(kill(server, 0), 0);
}

TEST_F(DisplayFixtureTest, ProgramsLeftByEndedProgramsAreWaitedForAndReaped) {
    ASSERT_TRUE(display.Start());
    // The shell ends at once and leaves its background sleep to the test process.
    ChildProcess& starter = display.Launch({"/bin/sh", "-c", "sleep 1 & exit 0"}, dir.path() / "sh.log");
    ASSERT_EQ(starter.WaitForExit(std::chrono::seconds(10)), 0);
    EXPECT_TRUE(display.WaitUntilEnded("/usr/bin/sleep", std::chrono::seconds(30)));
    EXPECT_TRUE(ZombieChildren().empty());
}

TEST_F(DisplayFixtureTest, ProgramsLeftByEndedProgramsAreFoundAndEndedWithTheDisplay) {
    ASSERT_TRUE(display.Start());
    // The sleep is far longer than the test, so it cannot end by itself and hide a Stop that
    // misses it.
    ChildProcess& starter = display.Launch({"/bin/sh", "-c", "sleep 300 & exit 0"}, dir.path() / "sh.log");
    ASSERT_EQ(starter.WaitForExit(std::chrono::seconds(10)), 0);
    const std::filesystem::path sleep = "/usr/bin/sleep";
    const auto left = display.Running(sleep);
    ASSERT_EQ(left.size(), 1u);

    // Meant to time out: the sleep is still running, and the failure message has to name its pid.
    const auto still_running = display.WaitUntilEnded(sleep, std::chrono::milliseconds(300));
    EXPECT_FALSE(still_running);
    EXPECT_NE(std::string(still_running.message()).find(std::to_string(left.front())), std::string::npos);

    display.Stop();
    EXPECT_FALSE(ProcessAlive(left.front()));
    EXPECT_TRUE(ZombieChildren().empty());
}

TEST_F(DisplayFixtureTest, TheWidgetProbeSeesWhatTheWindowShows) {
    ASSERT_TRUE(display.Start());
    WidgetProbe probe(dir.path() / "probe");
    display.Launch({HARVEXA_PROBE_WINDOW, "Probed"}, dir.path() / "probe.log", probe.Environment());
    std::string window;
    ASSERT_TRUE(windows.WaitFor("Probed", window));
    ASSERT_TRUE(windows.SendKeys(window, {"o", "k"}));

    nlohmann::json seen;
    // Keys are handled by another process, so the test waits for the text to arrive before it
    // looks at the rest of the same snapshot.
    ASSERT_TRUE(probe.WaitForWindow(
        "Probed", "the text box holds \"ok\"", [](const nlohmann::json& w) { return ControlText(w, 1) == "ok"; },
        seen));
    // Ids 1 and 2 are the text box and OK button set in the probe window program. It sets no id 3,
    // which must come back as null.
    EXPECT_TRUE(Control(seen, 1).value("focus", false));
    EXPECT_EQ(ControlText(seen, 2), "OK");
    EXPECT_TRUE(Control(seen, 3).is_null());

    ASSERT_TRUE(windows.SendKeys(window, {"Escape"}));
    ASSERT_TRUE(windows.WaitUntilClosed(window));
    // The window closes before its process ends, so the probe's list is checked only after the
    // exit.
    ASSERT_TRUE(display.WaitUntilEnded(HARVEXA_PROBE_WINDOW));
    EXPECT_TRUE(probe.Windows().empty()) << probe.Windows().dump();
}

TEST_F(DisplayFixtureTest, DisplaysStartedTogetherGetTheirOwnNumbers) {
    XvfbDisplay second(dir.path() / "second");
    std::filesystem::create_directory(dir.path() / "second");
    ASSERT_TRUE(display.Start());
    ASSERT_TRUE(second.Start());
    // Both servers are still running here, so neither can have reused a number the other gave up.
    EXPECT_NE(display.name(), second.name());
}

}  // namespace
}  // namespace harvexa::test
