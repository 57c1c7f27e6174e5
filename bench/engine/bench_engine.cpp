// The download engine against curl and wget on one large file from nginx on loopback. Each
// contender fetches the file in a child process: `curl -o`, `wget -O`, and job_runner, a
// download job of one file with the built-in transfer and with the system downloader
// (Download Type 1). Printed: wall time, CPU time (user + system) and peak resident memory
// (VmHWM), with the ratios to curl, each the median of the runs; the contenders take turns
// in every round, so a change of the machine's load falls on all alike. Then the job's peak
// memory for a 64 MiB file, to show whether it grows with the size of the file.
//
//     bench_engine [size in MiB, default 1024] [runs, default 5]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/spawn_program.h"
#include "shared/settings/settings_key.h"
#include "tests/support/peers/nginx_peer.h"
#include "tests/support/test_main/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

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
    Measurement measured;
    const auto start = Clock::now();
    const pid_t pid = harvexa::bench::SpawnProgram(argv);
    if (pid < 0) return measured;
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

Measurement Median(const std::vector<Measurement>& runs) {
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
    std::uint32_t download_type = 0;  // read by job_runner from the shared settings store
};

Measurement RunOnce(const Contender& contender, const std::string& target) {
    harvexa::SettingsKey().WriteDword(harvexa::settings::kDownloadType, contender.download_type);
    std::filesystem::remove(target);
    return RunChild(contender.argv);
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t size_mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    harvexa::test::TempDir dir;
    // job_runner inherits both: its settings are this store, its error log goes here.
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
    const std::string target = dir.File("download.bin");

    auto contenders = [&](const std::string& url) {
        return std::vector<Contender>{
            {"curl -o", {"curl", "-s", "-o", target, url}},
            {"wget -O", {"wget", "-q", "-O", target, url}},
            {"engine", {JOB_RUNNER_PATH, url, target}, 0},
            {"engine, type 1", {JOB_RUNNER_PATH, url, target}, 1},
        };
    };
    // The first fetch brings the file into the page cache for all that follow.
    RunChild(contenders(nginx.Url("/large.bin"))[0].argv);

    std::printf("\n%llu MiB over loopback, median of %d runs (engine: the download job; type 1: its system downloader)\n",
                static_cast<unsigned long long>(size_mib), runs);
    std::printf("%-16s %10s %10s %12s %10s %10s\n", "", "wall s", "cpu s", "peak RSS KiB", "wall/curl", "cpu/curl");
    const std::vector<Contender> large = contenders(nginx.Url("/large.bin"));
    std::vector<std::vector<Measurement>> measured(large.size());
    for (int round = 0; round < runs; ++round) {
        for (std::size_t i = 0; i < large.size(); ++i) measured[i].push_back(RunOnce(large[i], target));
    }
    const Measurement curl = Median(measured[0]);
    for (std::size_t i = 0; i < large.size(); ++i) {
        const Contender& contender = large[i];
        const Measurement median = Median(measured[i]);
        std::printf("%-16s %10.3f %10.3f %12ld %10.2f %10.2f%s\n", contender.name, median.wall_seconds, median.cpu_seconds,
                    median.peak_rss_kib, median.wall_seconds / curl.wall_seconds, median.cpu_seconds / curl.cpu_seconds,
                    median.ok ? "" : "  (a run failed)");
    }

    std::vector<Measurement> small_runs;
    for (int round = 0; round < runs; ++round) small_runs.push_back(RunOnce(contenders(nginx.Url("/small.bin"))[2], target));
    const Measurement small = Median(small_runs);
    std::printf("\nengine peak RSS for 64 MiB: %ld KiB%s\n", small.peak_rss_kib, small.ok ? "" : " (a run failed)");
    std::filesystem::remove(target);
    return 0;
}
