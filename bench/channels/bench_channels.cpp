// Links per second through the link hand-off (the reader with the main program's filter and
// duplicate test, in a main program process of its own) and reports per second through
// PublishProgress while two side bars in two other processes read them.
//   bench_channels              runs both and prints the figures
//   bench_channels side-bar     one reading side bar (started by the bench itself)

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "main_program/engine/progress_channel/progress_channel.h"
#include "shared/channels/blocks.h"
#include "shared/link_handoff/handoff_writer.h"
#include "shared/progress_channel/side_bar_channel.h"

// One executable plays both parts: run without arguments it is the bench, which starts itself
// again as side-bar to get readers in processes of their own. main sets up a scratch folder and
// the environment first, because the side bars inherit that environment, and then runs the reports
// and two sizes of hand-off. A side bar answers through a pipe on its stdout with two lines: ready
// once it is attached, and its counts when it stops reading. The bench waits for the first line
// before it publishes and for the second before it closes the channel.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Messages go to stderr, which keeps them apart from the figures on stdout.
class QuietMessages : public harvexa::IHandoffMessages {
public:
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Links as a page offers them: one in ten a duplicate, one in twenty of a type the main program refuses.
std::vector<std::string> PageLinks(std::size_t count) {
    std::vector<std::string> links;
    links.reserve(count);
    for (std::size_t i = 0; links.size() < count; ++i) {
        // Each pass adds exactly one link, so links.size() equals i here: i = 9 copies links[4],
        // and i = 19 copies links[9], itself a copy.
        if (i % 10 == 9) {
            links.push_back(links[links.size() / 2]);
        } else if (i % 20 == 7) {
            links.push_back("http://site.example/clips/c" + std::to_string(i) + ".wmv");
        } else {
            links.push_back("http://site.example/files/f" + std::to_string(i) + ".zip");
        }
    }
    return links;
}

bool WaitForFile(const fs::path& folder, const std::string& suffix, std::chrono::seconds bound) {
    const auto deadline = Clock::now() + bound;
    while (Clock::now() < deadline) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > suffix.size() && name.ends_with(suffix)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void BenchHandOff(const fs::path& scratch, std::size_t count) {
    // Each count has its own folder, so the .done file of the 10000 run cannot end the wait of the
    // 100000 run.
    const fs::path received = scratch / ("received-" + std::to_string(count));
    fs::create_directories(received);
    setenv("HARVEXA_TEST_RECEIVED_DIR", received.c_str(), 1);
    const std::vector<std::string> links = PageLinks(count);
    QuietMessages messages;
    const auto start = Clock::now();
    const harvexa::HandoffResult result =
        harvexa::HandOffLinks(links, "http://site.example/page.html", (scratch / "program").string(), messages);
    const double seconds = Seconds(Clock::now() - start);
    // The count to reach is that of all links offered, duplicates and .wmv links included.
    if (result.outcome != harvexa::HandoffOutcome::Completed || result.linksTaken != count) {
        std::printf("hand-off of %zu links did not complete (%zu taken)\n", count, result.linksTaken);
        return;
    }
    // The clock has already stopped, so this wait is not in the figure. It holds back the next run
    // and the removal of the scratch folder until the .done file appears or 60 seconds pass.
    WaitForFile(received, ".done", std::chrono::seconds(60));
    std::printf("hand-off  %7zu links  %8.3f s  %10.0f links/s (start of the main program included)\n", count, seconds,
                count / seconds);
}

int RunSideBar() {
    harvexa::CSideBarChannel bar;
    if (!bar.AttachChannel()) return 1;
    std::printf("ready\n");
    // stdout is a pipe here and therefore fully buffered; without the flush the bench would stay
    // blocked in fgets and never publish.
    std::fflush(stdout);
    long wakes = 0, distinct = 0;
    std::string last;
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < deadline) {
        const harvexa::ReportWaitResult result = bar.WaitForReport(50);
        if (result.kind != harvexa::ReportWait::NewReport) continue;
        ++wakes;
        // Only a change from the previous report counts: lines a, a, b make three wakes and two
        // distinct.
        if (result.report.currentLine != last) {
            ++distinct;
            last = result.report.currentLine;
        }
        // Matches the closing report of BenchReports; without it the bar would read on until the
        // 120 second deadline.
        if (result.report.jobState == 0 && result.report.counterLine == harvexa::kDoneText) break;
    }
    std::printf("%ld %ld\n", wakes, distinct);
    return 0;
}

struct SideBarProcess {
    pid_t pid = -1;
    FILE* output = nullptr;
};

SideBarProcess StartSideBar() {
    int pipeFds[2];
    SideBarProcess process;
    if (pipe(pipeFds) != 0) return process;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string mode = "side-bar";
    char* argv[] = {self.data(), mode.data(), nullptr};
    posix_spawn(&process.pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or fgets would never see end of file when a side bar
    // exits without printing.
    close(pipeFds[1]);
    process.output = fdopen(pipeFds[0], "r");
    return process;
}

void BenchReports(int count) {
    SideBarProcess bars[2] = {StartSideBar(), StartSideBar()};
    char line[128];
    for (SideBarProcess& bar : bars) {
        if (bar.output == nullptr || std::fgets(line, sizeof line, bar.output) == nullptr) {
            std::printf("a side bar did not start\n");
            return;
        }
    }
    harvexa::CProgressChannel channel;
    channel.OpenChannel();
    const std::string status = "1.2 MB of 3.4 MB (456 KB/sec)";
    const auto start = Clock::now();
    for (int k = 1; k <= count; ++k) {
        // The name changes with every k, so no two reports in a row are alike, and k % 101 stays
        // within 0 to 100: 100 gives 100, 101 gives 0.
        channel.PublishProgress("...file" + std::to_string(k) + ".zip", status, k % 101, false, {k, 100});
    }
    const double seconds = Seconds(Clock::now() - start);
    // Published after the clock is read, to let the side bars finish.
    channel.PublishProgress(harvexa::kDoneText, harvexa::kDoneText, 0, true);
    std::printf("reports   %7d published %8.3f s  %10.0f reports/s with two side bars reading\n", count, seconds,
                count / seconds);
    for (SideBarProcess& bar : bars) {
        long wakes = 0, distinct = 0;
        // Blocks until this bar has left its loop and printed its counts; both stay 0 if it ended
        // without them.
        if (std::fgets(line, sizeof line, bar.output) != nullptr) std::sscanf(line, "%ld %ld", &wakes, &distinct);
        std::printf("          a side bar woke for %ld reports, %ld of them different\n", wakes, distinct);
        std::fclose(bar.output);
        waitpid(bar.pid, nullptr, 0);
    }
    channel.CloseChannel();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before any setup, or each side bar would start a whole bench of its own.
    if (argc == 2 && std::string(argv[1]) == "side-bar") return RunSideBar();

    std::string scratchName = (fs::temp_directory_path() / "bench-channels-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so scratchName holds the real path only from here on.
    if (mkdtemp(scratchName.data()) == nullptr) return 1;
    const fs::path scratch = scratchName;
    setenv("HARVEXA_REGISTRY", (scratch / "registry.sqlite").c_str(), 1);
    // The process id keeps the object names of two benches running at once apart.
    setenv("HARVEXA_OBJECT_NAMESPACE", ("bench-" + std::to_string(getpid())).c_str(), 1);
    fs::create_directories(scratch / "program");
    fs::copy_file(BENCH_MAIN_PROGRAM_PATH, scratch / "program" / "Harvexa");

    BenchReports(200000);
    BenchHandOff(scratch, 10000);
    BenchHandOff(scratch, 100000);
    fs::remove_all(scratch);
    return 0;
}
