/*
 * Starts the hand-off program and reads the probe's JSON snapshots of windows for the end-to-end
 * tests. EveryRowSized returns a condition for the probe to wait on, while ShowsText checks a
 * snapshot already taken.
 */
#include "tests/e2e/harvexa_windows.h"

#include <fstream>
#include <iterator>

namespace harvexa::test {

const std::filesystem::path& MainProgram() {
    static const std::filesystem::path program = HARVEXA_MAIN_PROGRAM;
    return program;
}

const std::filesystem::path& GrabProgram() {
    static const std::filesystem::path program = HARVEXA_GRAB_PROGRAM;
    return program;
}

testing::AssertionResult HandOffPage(XvfbDisplay& display, const WidgetProbe& probe, const std::string& page_url,
                                     const std::filesystem::path& log) {
    ChildProcess& grab = display.Launch({GrabProgram().string(), page_url}, log, probe.Environment());
    const auto exit_code = grab.WaitForExit(std::chrono::seconds(60));
    // The exit code is empty after a timeout, which does not equal 0, so a hang and a bad exit
    // both go on to the failure below.
    if (exit_code == 0) return testing::AssertionSuccess();
    // Ends a program that is still running before its log is read into the message.
    grab.Stop();
    std::ifstream in(log);
    return testing::AssertionFailure() << "HarvexaGrab " << page_url << " ended with "
                                       << (exit_code ? std::to_string(*exit_code) : "no exit in time") << ":\n"
                                       << std::string(std::istreambuf_iterator<char>(in), {});
}

std::function<bool(const nlohmann::json&)> EveryRowSized(std::size_t rows) {
    return [rows](const nlohmann::json& window) {
        const auto list = Control(window, kLinkListId);
        // A missing list or another row count means "not yet", so the caller goes on waiting.
        if (!list.is_object() || list.value("rowCount", 0) != static_cast<int>(rows)) return false;
        for (const auto& row : list["rows"]) {
            // A row with fewer than two cells counts as having no size.
            const std::string size = row["cells"].size() > 1 ? row["cells"][1].get<std::string>() : "";
            if (size.empty() || size == "Please wait..." || size == "Checking...") return false;
        }
        return true;
    };
}

bool ShowsText(const nlohmann::json& window, const std::string& text) {
    for (const auto& control : window.value("controls", nlohmann::json::array()))
        if (control.value("text", "") == text) return true;
    return false;
}

}  // namespace harvexa::test
