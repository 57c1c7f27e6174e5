#include "bench/support/prompt_window_wait.h"

#include <sstream>
#include <thread>

#include "tests/support/display/display_windows.h"

namespace harvexa::bench {

std::optional<std::string> WaitForWindowPromptly(const test::XvfbDisplay& display, const std::string& title,
                                                 std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const std::vector<std::string> search = {"/usr/bin/xdotool", "search", "--onlyvisible", "--name",
                                             test::ExactTitlePattern(title)};
    while (std::chrono::steady_clock::now() < deadline) {
        const auto result = display.RunClient(search, std::chrono::seconds(5));
        std::istringstream ids(result.output);
        if (std::string id; result.exit_code == 0 && std::getline(ids, id) && !id.empty()) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

}  // namespace harvexa::bench
