// Many small files end to end: the links of N files of a few KiB on nginx (loopback) are
// handed off to a real Harvexa on an Xvfb of its own; Enter in the picker starts the job,
// Enter in the completion notice ends the program. Against it, in the same run and in turns,
// one curl process and one wget process fetching the same URLs into a folder, and job_runner
// (the download job of the same files without any window), which tells the windows' share.
// Prints, as medians of the rounds, the wall time of each (Harvexa: until it has exited, and
// when its picker and its notice appeared, and how long the xdotool runs pressing Enter in
// each took, which the benchmark adds to Harvexa's time) and the ratio to curl of the same round.
// Asserts nothing.
//
//     build/release/bin/bench_many_files [files, default 10000] [KiB each, default 4] [rounds, default 3]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/prompt_window_wait.h"
#include "bench/support/spawn_program.h"
#include "shared/link_handoff/handoff_writer.h"
#include "shared/settings/settings_key.h"
#include "tests/support/display/display_windows.h"
#include "tests/support/display/xvfb_display.h"
#include "tests/support/peers/nginx_peer.h"
#include "tests/support/test_main/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using harvexa::test::DisplayWindows;
using harvexa::test::NginxPeer;
using harvexa::test::TempDir;
using harvexa::test::XvfbDisplay;

constexpr char kPickerTitle[] = "Download Harvexa - KorvoComputers";
constexpr char kNoticeTitle[] = "Download Harvexa Info";
constexpr auto kBound = std::chrono::minutes(10);

class PrintedMessages : public harvexa::IHandoffMessages {
public:
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "hand-off: %s\n", text.c_str()); }
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

struct Timing {
    double done = 0;    // the whole run, to the program's exit
    double picker = 0;  // Harvexa: the picker appeared
    double notice = 0;  // Harvexa: the notice appeared
    // Harvexa: the xdotool runs that press Enter in the picker and in the notice, the
    // benchmark's own share: the notice's is all in Harvexa's time, the picker's in part.
    double picker_keys = 0;
    double notice_keys = 0;
    bool ok = false;
};

// The files of the folder and their bytes, to tell a complete download.
bool HoldsAll(const fs::path& folder, std::size_t files, std::uintmax_t bytes_each) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.file_size() != bytes_each) return false;
        ++count;
    }
    return count == files;
}

// The hand-off's own thread reaps the picker the moment it ends, so its /proc entry goes
// then; looked at every millisecond, finer than the display's wait for programs.
bool WaitUntilGone(pid_t pid, Clock::duration bound) {
    const fs::path entry = "/proc/" + std::to_string(pid);
    const auto deadline = Clock::now() + bound;
    while (fs::exists(entry)) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

Timing RunTool(const std::vector<std::string>& argv) {
    Timing timing;
    const auto start = Clock::now();
    const pid_t pid = harvexa::bench::SpawnProgram(argv);
    if (pid < 0) return timing;
    int status = 0;
    waitpid(pid, &status, 0);
    timing.done = Seconds(Clock::now() - start);
    timing.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return timing;
}

Timing RunHarvexa(XvfbDisplay& display, const std::vector<std::string>& urls, const std::string& referer,
                  const fs::path& program_folder) {
    Timing timing;
    DisplayWindows windows(display);
    PrintedMessages messages;
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(kBound);
    const auto start = Clock::now();
    const auto handoff = harvexa::HandOffLinks(urls, referer, program_folder.string(), messages);
    if (handoff.outcome != harvexa::HandoffOutcome::Completed) return timing;
    const auto picker = harvexa::bench::WaitForWindowPromptly(display, kPickerTitle, bound);
    if (!picker) return timing;
    timing.picker = Seconds(Clock::now() - start);
    const std::vector<pid_t> pickers = display.Running(program_folder / "Harvexa");
    if (pickers.size() != 1) return timing;
    // "Download Selected" has the focus.
    const auto picker_keys = Clock::now();
    if (!windows.SendKeys(*picker, {"Return"})) return timing;
    timing.picker_keys = Seconds(Clock::now() - picker_keys);
    const auto notice = harvexa::bench::WaitForWindowPromptly(display, kNoticeTitle, bound);
    if (!notice) return timing;
    timing.notice = Seconds(Clock::now() - start);
    const auto notice_keys = Clock::now();
    if (!windows.SendKeys(*notice, {"Return"})) return timing;
    timing.notice_keys = Seconds(Clock::now() - notice_keys);
    timing.ok = WaitUntilGone(pickers.front(), kBound);
    timing.done = Seconds(Clock::now() - start);
    return timing;
}

Timing Median(std::vector<Timing> runs) {
    auto middle = [&](double Timing::*member) {
        std::vector<double> values;
        for (const Timing& run : runs) values.push_back(run.*member);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    Timing median;
    median.done = middle(&Timing::done);
    median.picker = middle(&Timing::picker);
    median.notice = middle(&Timing::notice);
    median.picker_keys = middle(&Timing::picker_keys);
    median.notice_keys = middle(&Timing::notice_keys);
    median.ok = std::all_of(runs.begin(), runs.end(), [](const Timing& run) { return run.ok; });
    return median;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t files = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    const std::uintmax_t kib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 4;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);

    TempDir dir;
    // Harvexa inherits these: its own store, namespace and display.
    setenv("HARVEXA_REGISTRY", dir.File("registry.sqlite").c_str(), 1);
    setenv("HARVEXA_OBJECT_NAMESPACE", ("bench-many-files-" + std::to_string(getpid())).c_str(), 1);
    XvfbDisplay display(dir.path());
    if (const auto started = display.Start(); !started) {
        std::fprintf(stderr, "%s\n", started.message());
        return 1;
    }
    for (const auto& entry : display.Environment()) putenv(strdup(entry.c_str()));

    NginxPeer nginx;
    if (const auto started = nginx.Start(); !started) {
        std::fprintf(stderr, "nginx: %s\n", started.message());
        return 1;
    }
    std::printf("writing %zu files of %ju KiB for nginx...\n", files, kib);
    std::vector<std::string> names;
    std::vector<std::string> urls;
    for (std::size_t i = 0; i < files; ++i) {
        names.push_back("file-" + std::to_string(i) + ".zip");
        nginx.WritePatternFile("files/" + names.back(), kib << 10);
        urls.push_back(nginx.Url("/files/" + names.back()));
    }
    const std::string url_list = dir.File("urls.txt");
    {
        std::ofstream list(url_list);
        for (const std::string& url : urls) list << url << "\n";
    }
    const fs::path program_folder = fs::canonical("/proc/self/exe").parent_path();

    const char* kNames[] = {"curl", "wget", "Harvexa", "job only"};
    constexpr int kContenders = 4;
    std::vector<Timing> measured[kContenders];
    for (int round = 0; round < rounds; ++round) {
        const fs::path folder = dir.path() / ("round-" + std::to_string(round));
        for (const char* contender : kNames) fs::create_directories(folder / contender);
        const std::string curl_config = (folder / "curl.config").string();
        {
            std::ofstream config(curl_config);
            for (std::size_t i = 0; i < files; ++i)
                config << "url = \"" << urls[i] << "\"\noutput = \"" << (folder / "curl" / names[i]).string() << "\"\n";
        }
        measured[0].push_back(RunTool({"curl", "-s", "-K", curl_config}));
        measured[1].push_back(RunTool({"wget", "-q", "-i", url_list, "-P", (folder / "wget").string()}));
        harvexa::SettingsKey().WriteString(harvexa::settings::kBrowseDir, (folder / "Harvexa").string() + "/");
        measured[2].push_back(RunHarvexa(display, urls, nginx.Url("/index.html"), program_folder));
        const std::string job_list = (folder / "job.list").string();
        {
            std::ofstream list(job_list);
            for (std::size_t i = 0; i < files; ++i) list << urls[i] << " " << (folder / kNames[3] / names[i]).string() << "\n";
        }
        measured[3].push_back(RunTool({JOB_RUNNER_PATH, "--list", job_list}));
        for (int i = 0; i < kContenders; ++i) {
            if (!HoldsAll(folder / kNames[i], files, kib << 10)) {
                std::fprintf(stderr, "%s did not fetch every file whole\n", kNames[i]);
                measured[i].back().ok = false;
            }
        }
        fs::remove_all(folder);
    }

    // The ratio is the median of each round's ratio: the contenders of one round share the
    // machine's load of that moment.
    auto median_ratio = [&](int contender) {
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round)
            ratios.push_back(measured[contender][round].done / measured[0][round].done);
        std::sort(ratios.begin(), ratios.end());
        return ratios[ratios.size() / 2];
    };
    std::printf("\n%zu files of %ju KiB from nginx on 127.0.0.1, median of %d rounds\n", files, kib, rounds);
    std::printf("%-8s %10s %10s %14s %14s %16s\n", "", "wall s", "wall/curl", "picker shown s", "notice shown s",
                "xdotool Enter s");
    for (int i = 0; i < kContenders; ++i) {
        const Timing median = Median(measured[i]);
        std::printf("%-8s %10.3f %10.2f", kNames[i], median.done, median_ratio(i));
        if (i == 2) {
            std::printf(" %14.3f %14.3f %9.3f+%.3f", median.picker, median.notice, median.picker_keys,
                        median.notice_keys);
        }
        std::printf("%s\n", median.ok ? "" : "  (a run failed)");
    }
    return 0;
}
