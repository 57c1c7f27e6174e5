/*
 * Reads back what probed programs write about their windows and lets a test search it. A program
 * started with Environment() loads the plugin, which keeps one JSON file per process in dir_;
 * Windows() merges the files of live processes into one array. WaitForWindow polls that array
 * until a window fits, and the free functions then pick controls out of the window it returned.
 * Those files are the only link between the two sides.
 */
#include "tests/support/display/widget_probe.h"

#include <string>
#include <thread>

#include "tests/support/display/marked_processes.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {

WidgetProbe::WidgetProbe(std::filesystem::path dir) : dir_(std::move(dir)) {
    // Made up front, because Windows() iterates the folder and would throw if it were missing.
    std::filesystem::create_directories(dir_);
}

std::vector<std::string> WidgetProbe::Environment() const {
    return {"QT_PLUGIN_PATH=" HARVEXA_WIDGET_PROBE_PLUGIN_ROOT, "QT_QPA_GENERIC_PLUGINS=harvexawidgetprobe",
            "HARVEXA_WIDGET_PROBE_DIR=" + dir_.string()};
}

nlohmann::json WidgetProbe::Windows() const {
    auto windows = nlohmann::json::array();
    for (const auto& file : std::filesystem::directory_iterator(dir_)) {
        if (file.path().extension() != ".json") continue;
        // A program that died keeps its last picture in its file.
        if (!ProcessAlive(static_cast<pid_t>(std::stol(file.path().stem().string())))) continue;
        // With exceptions turned off, text that does not parse gives a discarded value, so a bad
        // file is skipped rather than ending the test.
        const auto snapshot = nlohmann::json::parse(ReadTextFile(file.path()), nullptr, false);
        if (snapshot.is_discarded() || !snapshot.contains("windows")) continue;
        for (const auto& window : snapshot["windows"]) windows.push_back(window);
    }
    return windows;
}

testing::AssertionResult WidgetProbe::WaitForWindow(const std::string& title, const std::string& what,
                                                    const std::function<bool(const nlohmann::json&)>& holds,
                                                    nlohmann::json& window, std::chrono::milliseconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    nlohmann::json seen;
    for (;;) {
        seen = Windows();
        for (const auto& candidate : seen) {
            if (candidate.value("title", "") == title && holds(candidate)) {
                // A copy, so it outlives `seen`; on failure the caller's `window` is left as it
                // was.
                window = candidate;
                return testing::AssertionSuccess();
            }
        }
        // Checked after the look at the windows, so even a zero bound looks once.
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return testing::AssertionFailure() << "no window \"" << title << "\" where " << what << " within " << bound.count()
                                       << " ms; windows seen last:\n"
                                       << seen.dump(1).substr(0, 20000);
}

nlohmann::json Control(const nlohmann::json& window, int id) {
    // A control without an id reads as -1, so -1 can't serve as a search id. The first match in
    // list order wins.
    for (const auto& control : window.value("controls", nlohmann::json::array()))
        if (control.value("id", -1) == id) return control;
    return nullptr;
}

nlohmann::json ButtonLabelled(const nlohmann::json& window, const std::string& label) {
    for (const auto& control : window.value("controls", nlohmann::json::array())) {
        std::string text = control.value("text", "");
        std::erase(text, '&');
        // "&Save" is compared as "Save", so `label` must be given without '&'. The class test
        // passes "QPushButton" but not a "QLabel" with the same text.
        if (text == label && control.value("class", "").find("Button") != std::string::npos) return control;
    }
    return nullptr;
}

std::string ControlText(const nlohmann::json& window, int id) {
    const auto control = Control(window, id);
    // Control gives null json when nothing matches, and value() throws on anything but an object.
    return control.is_object() ? control.value("text", "") : "";
}

}  // namespace harvexa::test
