#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace harvexa::test {

// What the windows of programs on a display show, read through a Qt plugin that the programs
// load when started with Environment() (the program itself is unchanged). A window is a JSON
// object {"title", "class", "width", "height", "active", "controls": [...]}; a control has "class",
// "visible", "enabled", "focus" (the window's focus widget), "rect" ({"x", "y", "width", "height"} in the window's
// coordinates), "id" (the controlId property) where set, "text" for labels, buttons, edits, combo boxes and group
// boxes, "checked" for checkable buttons, "value" for progress bars, and "rowCount" with the first "rows" ({"cells":
// [...], "checked", and "rect" of the first cell while it is in view}) for lists and trees (their top-level items).
class WidgetProbe {
public:
    explicit WidgetProbe(std::filesystem::path dir);

    // For XvfbDisplay::Launch's extra_env.
    std::vector<std::string> Environment() const;

    // The visible windows of every live process that loaded the probe.
    nlohmann::json Windows() const;

    // Waits until a window titled `title` satisfies `holds`, and returns it in `window`. The
    // failure describes what was asked and shows the windows as they were last seen.
    testing::AssertionResult WaitForWindow(const std::string& title, const std::string& what,
                                           const std::function<bool(const nlohmann::json&)>& holds,
                                           nlohmann::json& window,
                                           std::chrono::milliseconds bound = std::chrono::seconds(30)) const;

private:
    std::filesystem::path dir_;
};

// The control of a probed window with that control id; null json when there is none.
nlohmann::json Control(const nlohmann::json& window, int id);
// Its text ("" when it has none).
std::string ControlText(const nlohmann::json& window, int id);
// The button of a probed window whose label, without its '&' mnemonic marks, is `label`
// (the buttons of standard boxes carry no control id); null json when there is none.
nlohmann::json ButtonLabelled(const nlohmann::json& window, const std::string& label);

}  // namespace harvexa::test
