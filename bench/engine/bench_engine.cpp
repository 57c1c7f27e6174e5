// Fetches one large file from nginx on loopback with the engine's download job, with
// `curl -o` and with `wget -O`, each in a child process, and prints wall time, CPU time
// (user + system) and peak resident memory (VmHWM) of each, with the ratios to curl. A second,
// smaller file shows whether the engine's memory grows with the size of the file.
//
//     bench_engine [size in MiB, default 1024] [runs, default 5]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "main_program/engine/existing_file/file_exists_prompt.h"
#include "main_program/engine/existing_file/folder_number_scan.h"
#include "main_program/engine/job/download_job.h"
#include "platform/shell/known_folders.h"
#include "tests/support/peers/nginx_peer.h"
#include "tests/support/test_main/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A window as the real one should be: Update stores the latest state and returns.
class LatestStateWindow : public harvexa::ProgressSink, public harvexa::IJobObserver {
public:
    void Update(std::string_view, std::string_view, int percent) override { percent_ = percent; }
    void CounterTextChanged(std::string_view) override {}
    void PausedChanged(bool) override {}
    void PublishProgress(std::string_view, std::string_view, int) override {}
    void SignalFailures() override {}
    void ShowFileError(std::string_view message) override { std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data()); }
    void CloseWindow() override {
        std::lock_guard lock(mutex_);
        closed_ = true;
        closed_signal_.notify_all();
    }
    void WaitForClose() {
        std::unique_lock lock(mutex_);
        closed_signal_.wait(lock, [this] { return closed_; });
    }

private:
    std::atomic<int> percent_{0};
    std::mutex mutex_;
    std::condition_variable closed_signal_;
    bool closed_ = false;
};

class NoPrompts : public harvexa::IFileExistsPrompt, public harvexa::IListingErrorReport {
public:
    harvexa::FileExistsAnswer Ask(const harvexa::FileExistsQuestion&) override { return harvexa::FileExistsAnswer::Overwrite; }
    void ShowListingError(const std::string&) override {}
};

// The child's side: one job of one file.
int FetchWithJob(const char* url, const char* path) {
    LatestStateWindow window;
    NoPrompts prompts;
    harvexa::CDownloadJob job({harvexa::QueueEntry{url, path, "", 0}}, harvexa::JobInterfaces{window, window, prompts, prompts});
    if (!job.Begin()) return 1;
    window.WaitForClose();
    job.Stop();
    return job.FilesDownloaded() == 1 ? 0 : 1;
}

struct Measurement {
    double wall_seconds = 0;
    double cpu_seconds = 0;
    long peak_rss_kib = 0;
    bool ok = false;
};

// The high-water mark of the process's resident memory (VmHWM), 0 once it has exited.
long HighWaterKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// Peak memory is the child's own VmHWM as last read before it exits: wait4's ru_maxrss, like
// a read before the exec, would also count the memory of this process, which the child
// shares until its exec.
Measurement RunChild(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    Measurement measured;
    const auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return measured;
    int status = 0;
    rusage usage{};
    for (;;) {
        if (const long high_water = HighWaterKib(pid); high_water > 0) measured.peak_rss_kib = high_water;
        const pid_t ended = wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid) break;
        if (ended < 0) return measured;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    measured.wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    measured.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    measured.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measured;
}

Measurement Median(std::vector<Measurement> runs) {
    auto middle = [&](auto member) {
        std::vector<double> values;
        for (const Measurement& run : runs) values.push_back(static_cast<double>(run.*member));
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    Measurement median;
    median.wall_seconds = middle(&Measurement::wall_seconds);
    median.cpu_seconds = middle(&Measurement::cpu_seconds);
    median.peak_rss_kib = static_cast<long>(middle(&Measurement::peak_rss_kib));
    median.ok = std::all_of(runs.begin(), runs.end(), [](const Measurement& run) { return run.ok; });
    return median;
}

struct Contender {
    const char* name;
    std::vector<std::string> argv;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--fetch-with-job") return FetchWithJob(argv[2], argv[3]);

    const std::uint64_t size_mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    harvexa::test::TempDir dir;
    setenv("HARVEXA_REGISTRY", dir.File("registry.sqlite").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);

    harvexa::test::NginxPeer nginx;
    if (const auto started = nginx.Start(); !started) {
        std::fprintf(stderr, "nginx: %s\n", started.message());
        return 1;
    }
    std::printf("writing %llu MiB and 64 MiB files for nginx...\n", static_cast<unsigned long long>(size_mib));
    nginx.WritePatternFile("large.bin", size_mib << 20);
    nginx.WritePatternFile("small.bin", std::uint64_t{64} << 20);
    const std::string self = harvexa::ProgramPath();
    const std::string target = dir.File("download.bin");

    auto contenders = [&](const std::string& url) {
        return std::vector<Contender>{
            {"curl -o", {"curl", "-s", "-o", target, url}},
            {"wget -O", {"wget", "-q", "-O", target, url}},
            {"engine (job)", {self, "--fetch-with-job", url, target}},
        };
    };
    // The first fetch brings the file into the page cache for all that follow.
    RunChild(contenders(nginx.Url("/large.bin"))[0].argv);

    std::printf("\n%llu MiB over loopback, median of %d runs\n", static_cast<unsigned long long>(size_mib), runs);
    std::printf("%-14s %10s %10s %12s %10s %10s\n", "", "wall s", "cpu s", "peak RSS KiB", "wall/curl", "cpu/curl");
    Measurement curl;
    for (const Contender& contender : contenders(nginx.Url("/large.bin"))) {
        std::vector<Measurement> measured;
        for (int i = 0; i < runs; ++i) {
            std::filesystem::remove(target);
            measured.push_back(RunChild(contender.argv));
        }
        const Measurement median = Median(measured);
        if (std::string(contender.name) == "curl -o") curl = median;
        std::printf("%-14s %10.3f %10.3f %12ld %10.2f %10.2f%s\n", contender.name, median.wall_seconds, median.cpu_seconds,
                    median.peak_rss_kib, median.wall_seconds / curl.wall_seconds, median.cpu_seconds / curl.cpu_seconds,
                    median.ok ? "" : "  (a run failed)");
    }

    std::vector<Measurement> small;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove(target);
        small.push_back(RunChild(contenders(nginx.Url("/small.bin"))[2].argv));
    }
    const Measurement small_median = Median(small);
    std::printf("\nengine peak RSS for 64 MiB: %ld KiB%s\n", small_median.peak_rss_kib, small_median.ok ? "" : " (a run failed)");
    std::filesystem::remove(target);
    return 0;
}
