/*
 * Runs the real program on a private display and operates it from outside. The probe reports a
 * window's controls as JSON, with their ids, texts and rectangles; `windows` finds the matching
 * window on the display and clicks inside such a rectangle. `Start` has to come before any click,
 * as it fills in `dialog` and `dialog_window`.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/registration_helper/module_call_log.h"
#include "tests/support/display/display_windows.h"
#include "tests/support/display/widget_probe.h"

namespace harvexa::test {

inline const std::filesystem::path kBuiltTolvane = HARVEXA_TOLVANE;

constexpr char kTolvaneTitle[] = "Register Download Harvexa";
constexpr char kDoneTitle[] = "Tolvane";
// `Control` looks buttons up by these ids, so they have to equal the ids the program gives its
// controls.
constexpr int kRegisterAllId = 1000;
constexpr int kUnregAllId = 1001;
constexpr int kQuitId = 2;

// Tests of the real Tolvane, copied into a folder of the test's own as if installed there, on a
// display of the test's own, its buttons clicked with the mouse.
class TolvaneOnDisplay : public testing::Test {
protected:
    // The program is copied because tests place modules beside it and may delete it, which must
    // not touch the built file.
    void SetUp() override {
        ASSERT_TRUE(display.Start());
        std::filesystem::create_directories(program_folder);
        std::filesystem::copy_file(kBuiltTolvane, tolvane);
    }

    void Start(const std::vector<std::string>& extra_env = {}) {
        std::vector<std::string> env = probe.Environment();
        env.push_back(log.Variable());
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        program = &display.Launch({tolvane.string()}, dir.path() / "tolvane.log", env);
        // Waits for the Quit button and not just for the window, so that `dialog` holds the
        // rectangles needed for later clicks.
        ASSERT_TRUE(probe.WaitForWindow(
            kTolvaneTitle, "its buttons are shown", [](const nlohmann::json& w) { return Control(w, kQuitId).is_object(); },
            dialog));
        ASSERT_TRUE(windows.WaitFor(kTolvaneTitle, dialog_window));
    }

    // Clicks the button, then "OK" in the "Done" box that every run ends with.
    void ClickAndConfirmDone(int id) {
        ASSERT_TRUE(windows.ClickInside(dialog_window, Control(dialog, id)["rect"]));
        nlohmann::json box;
        ASSERT_TRUE(probe.WaitForWindow(
            kDoneTitle, "it says Done", [](const nlohmann::json& w) { return ButtonLabelled(w, "OK").is_object(); }, box));
        // The text may sit in any of the box's controls, so they are all looked through.
        bool says_done = false;
        for (const auto& control : box["controls"]) says_done = says_done || control.value("text", "") == "Done";
        EXPECT_TRUE(says_done) << box.dump(1);
        std::string box_window;
        ASSERT_TRUE(windows.WaitFor(kDoneTitle, box_window));
        ASSERT_TRUE(windows.ClickInside(box_window, ButtonLabelled(box, "OK")["rect"]));
        // The next box has the same title, so this one must be gone before another click, or the
        // old box could be taken for the new one.
        ASSERT_TRUE(windows.WaitUntilClosed(box_window));
    }

    void QuitByClick() {
        ASSERT_TRUE(windows.ClickInside(dialog_window, Control(dialog, kQuitId)["rect"]));
        EXPECT_EQ(program->WaitForExit(std::chrono::seconds(10)), 0);
    }

    TempDir dir;
    std::filesystem::path program_folder = dir.path() / "installed";
    std::filesystem::path tolvane = program_folder / "Tolvane";
    ModuleCallLog log{dir.path() / "calls.log"};
    XvfbDisplay display{dir.path()};
    DisplayWindows windows{display};
    WidgetProbe probe{dir.path() / "probe"};
    // Null until `Start`; points to the process that `Launch` returned by reference.
    ChildProcess* program = nullptr;
    nlohmann::json dialog;
    std::string dialog_window;
};

}  // namespace harvexa::test
