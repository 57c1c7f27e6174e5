/*
 * Finds, drives and inspects windows by running xdotool, xwininfo and ImageMagick's import as
 * clients of the display, one run per step. Find or WaitFor turns a title into a window id, which
 * the other methods take. Nothing is remembered between calls, so an id may have gone stale and
 * each method judges by the exit code and output of its own run. Failures come back as assertion
 * results or empty values that carry what the tool printed or what was on the screen, where there
 * is something to tell.
 */
#include "tests/support/display/display_windows.h"

#include <sstream>
#include <string_view>
#include <thread>

#include "tests/support/peers/installed_program.h"

namespace harvexa::test {

namespace {

const std::filesystem::path kXdotool = "/usr/bin/xdotool";
const std::filesystem::path kXwininfo = "/usr/bin/xwininfo";
const std::filesystem::path kImport = "/usr/bin/import";

// Drops blank lines, so a run that printed nothing gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Cuts to whole milliseconds: with 0.6 ms to go the result is 0, which WaitUntilClosed takes as
// time over. Negative once the deadline has passed.
std::chrono::milliseconds Left(std::chrono::steady_clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
}

}  // namespace

// xdotool takes the name as a regular expression that may match anywhere in a title, hence the
// anchors and the escapes: "a.b (1)" becomes "^a\.b \(1\)$". Unescaped, the dot would match any
// character and the brackets would form a group.
std::string ExactTitlePattern(const std::string& text) {
    std::string pattern = "^";
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

std::optional<std::string> DisplayWindows::Find(const std::string& title, std::chrono::milliseconds bound) const {
    // --sync waits without end; the bound of the run ends it.
    const auto result = display_.RunClient(
        {kXdotool.string(), "search", "--sync", "--onlyvisible", "--name", ExactTitlePattern(title)}, bound);
    if (result.exit_code != 0) return std::nullopt;
    const auto ids = Lines(result.output);
    // Taking front() of an empty list would be undefined, so a run without ids counts as not
    // found.
    if (ids.empty()) return std::nullopt;
    return ids.front();
}

testing::AssertionResult DisplayWindows::WaitFor(const std::string& title, std::string& window,
                                                 std::chrono::milliseconds bound) const {
    // Checked first, so that a missing tool is reported as such and not as a window that failed to
    // appear. The window argument is written only on success.
    if (auto installed = RequireInstalledProgram(kXdotool, "xdotool"); !installed) return installed;
    if (const auto found = Find(title, bound)) {
        window = *found;
        return testing::AssertionSuccess();
    }
    auto failure = testing::AssertionFailure()
                   << "no visible window \"" << title << "\" within " << bound.count() << " ms; visible windows:";
    for (const auto& other : VisibleTitles()) failure << "\n  \"" << other << "\"";
    return failure;
}

// The %@ hands getwindowname all the windows the search has found. Windows without a title vanish
// in Lines, and a failed run gives an empty list, so a failure message can still be built.
std::vector<std::string> DisplayWindows::VisibleTitles() const {
    const auto result =
        display_.RunClient({kXdotool.string(), "search", "--onlyvisible", "--name", "", "getwindowname", "%@"});
    return result.exit_code == 0 ? Lines(result.output) : std::vector<std::string>{};
}

testing::AssertionResult DisplayWindows::SendKeys(const std::string& window,
                                                  const std::vector<std::string>& keys) const {
    // Keys go in as from a keyboard (XTEST) to the window given the input focus first: Qt
    // takes synthetic key events sent to a window (xdotool key --window) for whichever of its
    // windows it believes has the focus, and replays a press when the focus moves.
    std::vector<std::string> argv{kXdotool.string(), "windowfocus", "--sync", window, "key", "--delay", "60"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    const auto result = display_.RunClient(argv);
    if (result.exit_code == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "xdotool key failed (" << result.exit_code << "): " << result.output;
}

testing::AssertionResult DisplayWindows::Click(const std::string& window, int x, int y) const {
    // Here --sync makes the click wait until the pointer has moved; otherwise it could land at the
    // old position.
    const auto result = display_.RunClient({kXdotool.string(), "mousemove", "--window", window, "--sync",
                                            std::to_string(x), std::to_string(y), "click", "1"});
    if (result.exit_code == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "xdotool click failed (" << result.exit_code << "): " << result.output;
}

// Takes x, y, width and height from the rectangle, a missing one counting as 0. With x 10 and
// width 25 the click goes to 10 + 25 / 2 = 22, as the halves are cut to whole pixels. A value that
// is no object, such as null for a control that was not found, fails with its text.
testing::AssertionResult DisplayWindows::ClickInside(const std::string& window, const nlohmann::json& rect) const {
    if (!rect.is_object()) return testing::AssertionFailure() << "nothing to click: " << rect.dump();
    return Click(window, rect.value("x", 0) + rect.value("width", 0) / 2, rect.value("y", 0) + rect.value("height", 0) / 2);
}

// A failed run reads as not visible, which covers a destroyed window. In X, IsViewable also
// requires every ancestor to be mapped, so a window inside a hidden parent does not count.
bool DisplayWindows::IsVisible(const std::string& window) const {
    const auto result = display_.RunClient({kXwininfo.string(), "-id", window});
    return result.exit_code == 0 && result.output.find("Map State: IsViewable") != std::string::npos;
}

std::optional<WindowGeometry> DisplayWindows::Geometry(const std::string& window) const {
    const auto result = display_.RunClient({kXwininfo.string(), "-id", window});
    if (result.exit_code != 0) return std::nullopt;
    auto field = [&](const std::string& name) -> std::optional<int> {
        // The label is two spaces, the name and a colon, so the number starts name.size() + 3
        // after the match: for "  Width: 640" that is 8, and std::stoi skips the blank and stops
        // after 640.
        const auto at = result.output.find("  " + name + ":");
        if (at == std::string::npos) return std::nullopt;
        return std::stoi(result.output.substr(at + name.size() + 3));
    };
    const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const auto width = field("Width"), height = field("Height");
    // All four or nothing, so a caller does not get a geometry with made-up zeros.
    if (!x || !y || !width || !height) return std::nullopt;
    return WindowGeometry{*x, *y, *width, *height};
}

testing::AssertionResult DisplayWindows::WaitUntilClosed(const std::string& window,
                                                         std::chrono::milliseconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // Looks before checking the time, so a window already gone succeeds even with a bound of 0.
    while (IsVisible(window)) {
        if (Left(deadline).count() <= 0)
            return testing::AssertionFailure()
                   << "window " << window << " still visible after " << bound.count() << " ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult DisplayWindows::Screenshot(const std::string& window, const std::filesystem::path& png) const {
    if (auto installed = RequireInstalledProgram(kImport, "imagemagick"); !installed) return installed;
    // The "png:" prefix fixes the format whatever extension the path has.
    const auto result = display_.RunClient({kImport.string(), "-window", window, "png:" + png.string()});
    // Requires the file as well as the exit code, so success means there is a picture to look at.
    if (result.exit_code == 0 && std::filesystem::exists(png)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "import failed (" << result.exit_code << "): " << result.output;
}

}  // namespace harvexa::test
