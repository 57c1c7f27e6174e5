// How long a picker takes from the start of a hand-off until it answers a key, for 10,000 and
// 100,000 links, and how much memory it holds then. Real processes on an Xvfb of its own; the
// links point at a local server that answers every size query. Prints figures, asserts nothing.
//
//     build/release/bin/bench_picker            # 10000 and 100000 links
//     build/release/bin/bench_picker 50000      # other counts

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/support/prompt_window_wait.h"
#include "shared/link_handoff/handoff_writer.h"
#include "tests/support/display/display_windows.h"
#include "tests/support/display/xvfb_display.h"
#include "tests/support/http_server/scripted_http_server.h"
#include "tests/support/test_main/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using harvexa::test::DisplayWindows;
using harvexa::test::ScriptedHttpServer;
using harvexa::test::TempDir;
using harvexa::test::XvfbDisplay;

constexpr char kPickerTitle[] = "Download Harvexa - KorvoComputers";
constexpr auto kBound = std::chrono::minutes(10);
constexpr auto kSettle = std::chrono::seconds(2);

class PrintedMessages : public harvexa::IHandoffMessages {
public:
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "hand-off: %s\n", text.c_str()); }
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// "VmHWM" (peak resident set) or "VmRSS" of a process, in KiB; -1 when it cannot be read.
long MemoryKib(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

bool Measure(std::size_t link_count, const std::filesystem::path& program_folder) {
    TempDir dir;
    // The picker started by the hand-off inherits this process's environment: its own store,
    // namespace and display.
    setenv("HARVEXA_REGISTRY", dir.File("registry.sqlite").c_str(), 1);
    setenv("HARVEXA_OBJECT_NAMESPACE",
           ("bench-picker-" + std::to_string(getpid()) + "-" + std::to_string(link_count)).c_str(), 1);
    XvfbDisplay display(dir.path());
    if (const auto started = display.Start(); !started) {
        std::fprintf(stderr, "%s\n", started.message());
        return false;
    }
    for (const auto& entry : display.Environment()) putenv(strdup(entry.c_str()));
    DisplayWindows windows(display);

    ScriptedHttpServer server(
        [](const harvexa::test::RecordedRequest&) { return harvexa::test::GeneratedReply(4096, 7); });
    std::vector<std::string> links;
    links.reserve(link_count);
    for (std::size_t i = 0; i < link_count; ++i)
        links.push_back(server.Url("/files/file-" + std::to_string(i) + ".zip"));

    PrintedMessages messages;
    const auto start = Clock::now();
    const auto handoff = harvexa::HandOffLinks(links, server.Url("/index.html"), program_folder.string(), messages);
    const auto handed_off = Clock::now();
    if (handoff.outcome != harvexa::HandoffOutcome::Completed) {
        std::fprintf(stderr, "hand-off did not complete (%zu links taken)\n", handoff.linksTaken);
        return false;
    }
    const auto found = harvexa::bench::WaitForWindowPromptly(
        display, kPickerTitle, std::chrono::duration_cast<std::chrono::milliseconds>(kBound));
    if (!found) {
        std::fprintf(stderr, "no picker within %ld minutes\n", static_cast<long>(kBound.count()));
        return false;
    }
    const std::string window = *found;
    const auto shown = Clock::now();
    const auto pickers = display.Running(program_folder / "Harvexa");
    const pid_t picker = pickers.empty() ? -1 : pickers.front();
    // The size query keeps running behind the window; the peak is read once it has had time.
    std::this_thread::sleep_for(kSettle);
    const long peak = MemoryKib(picker, "VmHWM");

    // Escape closes the picker: the time until it has gone is how long it takes to answer a key.
    const auto escape_sent = Clock::now();
    windows.SendKeys(window, {"Escape"});
    const auto closed = windows.WaitUntilClosed(window, std::chrono::duration_cast<std::chrono::milliseconds>(kBound));
    const auto answered = Clock::now();

    std::printf(
        "%7zu links: hand-off done %6.2f s, window shown %6.2f s, Escape answered in %5.2f s%s; "
        "picker peak RSS %ld MiB\n",
        link_count, Seconds(handed_off - start), Seconds(shown - start), Seconds(answered - escape_sent),
        closed ? "" : " (did not close)", peak / 1024);
    std::printf("               size queries answered by then: %zu\n", server.Requests().size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::strtoul(argv[i], nullptr, 10));
    if (counts.empty()) counts = {10000, 100000};
    const auto program_folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    bool all = true;
    for (const auto count : counts) all = Measure(count, program_folder) && all;
    return all ? 0 : 1;
}
