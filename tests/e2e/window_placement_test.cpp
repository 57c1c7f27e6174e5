#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/harvexa_windows.h"
#include "tests/support/display/display_windows.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// A picker started with no links says so in a box before any window of its own is shown.
TEST(WindowPlacementTest, TheNoLinksBoxOfAPickerWithoutLinksIsCentredOnTheScreen) {
    TempDir dir;
    XvfbDisplay display(dir.path());
    ASSERT_TRUE(display.Start(std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"));
    DisplayWindows windows(display);
    ChildProcess& picker = display.Launch({MainProgram().string()}, dir.path() / "picker.log");

    std::string box;
    ASSERT_TRUE(windows.WaitFor("Download Harvexa", box));
    const auto geometry = windows.Geometry(box);
    ASSERT_TRUE(geometry);
    // Qt centres a box with room for a frame and title bar it guesses when no window
    // manager tells it (10 and 40 pixels), as it does every box over a window; with a few
    // pixels of rounding either way, that is the middle.
    EXPECT_LE(std::abs(geometry->x + geometry->width / 2 - kScreenWidth / 2), 10 + 4)
        << geometry->x << "+" << geometry->width;
    EXPECT_LE(std::abs(geometry->y + geometry->height / 2 - kScreenHeight / 2), 40 + 4)
        << geometry->y << "+" << geometry->height;

    ASSERT_TRUE(windows.SendKeys(box, {"Return"}));
    EXPECT_EQ(picker.WaitForExit(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace harvexa::test
