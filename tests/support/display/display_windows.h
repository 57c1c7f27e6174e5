#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/display/xvfb_display.h"

namespace harvexa::test {

// Where a window is on the screen, in pixels.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The windows on an XvfbDisplay, found and driven as a user would: by title, with keys, and
// looked at in screenshots. Window ids are X window ids as xdotool prints them (decimal).
class DisplayWindows {
public:
    explicit DisplayWindows(const XvfbDisplay& display) : display_(display) {}

    // The first visible window whose title is exactly `title`, once one appears within the bound.
    std::optional<std::string> Find(const std::string& title,
                                    std::chrono::milliseconds bound = std::chrono::seconds(20)) const;
    // Find, as an assertion whose failure lists the titles that are on the display.
    testing::AssertionResult WaitFor(const std::string& title, std::string& window,
                                     std::chrono::milliseconds bound = std::chrono::seconds(20)) const;

    // Titles of every visible window, for failure messages.
    std::vector<std::string> VisibleTitles() const;

    // Gives the window the input focus and types the keys (xdotool key names: "Return",
    // "Tab", "alt+r", ...); keys after one that closed the window go wherever the focus went.
    testing::AssertionResult SendKeys(const std::string& window, const std::vector<std::string>& keys) const;

    // Moves the pointer to (x, y) in the window's coordinates and clicks the left button, as
    // from a mouse (XTEST).
    testing::AssertionResult Click(const std::string& window, int x, int y) const;
    // Clicks the middle of a rectangle the widget probe gave (a control's or a row's "rect").
    testing::AssertionResult ClickInside(const std::string& window, const nlohmann::json& rect) const;

    // Success once the window is hidden or destroyed.
    testing::AssertionResult WaitUntilClosed(const std::string& window,
                                             std::chrono::milliseconds bound = std::chrono::seconds(20)) const;
    bool IsVisible(const std::string& window) const;
    // Position (absolute upper-left corner) and size of the window, by xwininfo.
    std::optional<WindowGeometry> Geometry(const std::string& window) const;

    // A PNG of the window, or of the whole screen for "root".
    testing::AssertionResult Screenshot(const std::string& window, const std::filesystem::path& png) const;

private:
    const XvfbDisplay& display_;
};

// `text` as a POSIX extended regular expression that matches exactly that text.
std::string ExactTitlePattern(const std::string& text);

}  // namespace harvexa::test
