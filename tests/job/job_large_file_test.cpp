#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "shared/settings/settings_key.h"
#include "tests/job/job_fixture.h"
#include "tests/support/peers/child_process.h"
#include "tests/support/peers/nginx_peer.h"
#include "tests/support/peers/pattern_file.h"

namespace harvexa::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t k4GiB = 1ull << 32;
constexpr std::uint64_t kSize = 4608 * kMiB;  // 4.5 GiB, "4.50 GB"
constexpr std::size_t kMarkerSize = 4096;
constexpr std::uint64_t kSpareSpace = 2048 * kMiB;

// The source is sparse: pattern bytes at the start of every MiB, in the two MiB around the
// 4 GiB line and in the last bytes; holes read as zeros. A byte lost, doubled or written at
// a wrong offset anywhere shifts a marker.
std::string ExpectedMiB(std::uint64_t index) {
    const std::uint64_t offset = index * kMiB;
    if (offset + kMiB == k4GiB || offset == k4GiB) return PatternBytes(offset, kMiB);
    std::string bytes(kMiB, '\0');
    std::memcpy(bytes.data(), PatternBytes(offset, kMarkerSize).data(), kMarkerSize);
    if (offset + kMiB == kSize) {
        std::memcpy(bytes.data() + kMiB - kMarkerSize, PatternBytes(kSize - kMarkerSize, kMarkerSize).data(), kMarkerSize);
    }
    return bytes;
}

void WriteSparseSource(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(0, ::ftruncate(fd, static_cast<off_t>(kSize)));
    const std::string zeros(kMarkerSize, '\0');
    for (std::uint64_t index = 0; index < kSize / kMiB; ++index) {
        const std::string bytes = ExpectedMiB(index);
        // Only pieces that are not zero are written, so the holes stay holes.
        for (std::size_t piece = 0; piece < kMiB; piece += kMarkerSize) {
            if (bytes.compare(piece, kMarkerSize, zeros) == 0) continue;
            ASSERT_EQ(static_cast<ssize_t>(kMarkerSize),
                      ::pwrite(fd, bytes.data() + piece, kMarkerSize, static_cast<off_t>(index * kMiB + piece)));
        }
    }
    ::close(fd);
}

testing::AssertionResult HoldsTheSource(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size != kSize) return testing::AssertionFailure() << path << " has " << size << " bytes, not " << kSize;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return testing::AssertionFailure() << "cannot open " << path;
    std::string bytes(kMiB, '\0');
    for (std::uint64_t index = 0; index < kSize / kMiB; ++index) {
        if (::pread(fd, bytes.data(), kMiB, static_cast<off_t>(index * kMiB)) != static_cast<ssize_t>(kMiB) ||
            bytes != ExpectedMiB(index)) {
            ::close(fd);
            return testing::AssertionFailure() << "the MiB at " << index * kMiB << " differs from the source";
        }
    }
    ::close(fd);
    return testing::AssertionSuccess();
}

std::uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Waits until the file has grown to at least `size` bytes; false when `running` says the
// writer ended first or the bound passed.
template <typename Running>
bool WaitForSize(const std::string& path, std::uint64_t size, Running running) {
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    while (SizeOf(path) < size) {
        if (!running() || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Where the body of a logged request ended in the file: its range start plus the bytes sent.
std::uint64_t EndOffset(const NginxRequest& request) {
    const std::uint64_t start = request.range.starts_with("bytes=") ? std::stoull(request.range.substr(6)) : 0;
    return start + request.body_bytes;
}

// The first run is broken by the server past 4 GiB (the process stopped, it takes nothing),
// continues, and is killed; the next run resumes the file from there, is broken again while
// paused and continues to the end. Range requests ask for the rest of the file in full 64-bit
// offsets; the counters and the progress texts hold sizes beyond 32 bits.
TEST_F(JobTest, AFileBeyond4GiBIsContinuedAfterBreaksAndResumedAfterAKill) {
    // The copy is a real 4.5 GiB on disk (the source is sparse); it lives in the test's own
    // folder, which goes when the test ends, whatever the outcome.
    struct statvfs space {};
    ASSERT_EQ(0, statvfs(dir_.path().c_str(), &space));
    if (static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize < kSize + kSpareSpace) {
        GTEST_SKIP() << "the 4.5 GiB copy needs more free space in " << dir_.path();
    }
    NginxPeer nginx;
    // Plain requests at full speed up to just past 4 GiB, then slowly, so the first run is
    // surely stopped and killed before its end; range requests slowly from their start. A
    // client that takes nothing for a few seconds loses its connection.
    nginx.AddLocation(
        "location /big/ { send_timeout 5s; set $rate_after 4100m; if ($http_range) { set $rate_after 0; } "
        "limit_rate_after $rate_after; limit_rate 64m; }");
    ASSERT_TRUE(nginx.Start());
    ASSERT_NO_FATAL_FAILURE(WriteSparseSource(nginx.DocumentRoot() / "big" / "big.bin"));
    const std::string url = nginx.Url("/big/big.bin");
    const std::string local = downloads_ + "big.bin";
    // "SF Action" 4: an existing file is resumed. The runner shares this test's settings.
    ASSERT_TRUE(SettingsKey().WriteDword(settings::kSfAction, 4));

    // Requests are logged as they end; each one's successor continues where it ended.
    std::size_t first_break = 0;
    std::uint64_t killed_at = 0;
    {
        ChildProcess first({JOB_RUNNER_PATH, url, local}, dir_.File("first.out"));
        const auto running = [&] { return first.Running(); };
        ASSERT_TRUE(WaitForSize(local, k4GiB + 32 * kMiB, running)) << "the first run ended or stalled before 4 GiB";
        first_break = nginx.Requests().size();
        ASSERT_EQ(0, kill(first.pid(), SIGSTOP));
        const std::size_t ended = nginx.WaitForRequests(first_break + 1, 120s).size();
        const std::uint64_t stopped_at = SizeOf(local);
        ASSERT_EQ(0, kill(first.pid(), SIGCONT));
        ASSERT_EQ(first_break + 1, ended) << "the server did not end the stopped run's request";
        ASSERT_TRUE(WaitForSize(local, stopped_at + 32 * kMiB, running)) << "the first run did not continue";
        ASSERT_EQ(0, kill(first.pid(), SIGKILL));
        EXPECT_EQ(128 + SIGKILL, first.WaitForExit(10s));
        killed_at = SizeOf(local);
    }
    ASSERT_LT(killed_at, kSize);
    const std::size_t resume = first_break + 2;
    ASSERT_EQ(resume, nginx.WaitForRequests(resume, 120s).size());

    struct Shown {
        std::string status;
        int percent;
    };
    std::vector<Shown> shown;  // the transfer's texts, each once; written by the worker only
    progress_.on_update = [&](const Report& report) {
        if (!report.current.empty() || report.status.empty()) return;
        if (shown.empty() || shown.back().status != report.status) shown.push_back({report.status, report.percent});
        shown.back().percent = report.percent;
    };
    MakeJob({QueueEntry{url, local, "", 0}});
    ASSERT_TRUE(job_->Begin());
    // Paused, the job takes nothing more; the server gives up on it after its send time-out.
    ASSERT_TRUE(WaitForSize(local, killed_at + 32 * kMiB, [&] { return !observer_.WaitForClose(0ms); }))
        << "the resumed run ended before it could be paused";
    job_->Pause();
    const std::size_t ended = nginx.WaitForRequests(resume + 1, 120s).size();
    job_->Resume();
    ASSERT_TRUE(observer_.WaitForClose(180s));
    job_->Stop();

    EXPECT_EQ(1, job_->FilesDownloaded());
    EXPECT_EQ(kSize, job_->BytesTransferred());
    EXPECT_TRUE(HoldsTheSource(local));

    ASSERT_EQ(resume + 1, ended) << "the server did not end the paused request";
    const std::vector<NginxRequest> requests = nginx.WaitForRequests(resume + 2);
    ASSERT_EQ(resume + 2, requests.size());
    // The first run: broken past 4 GiB, continued from there with the bytes sent so far, killed.
    EXPECT_GT(EndOffset(requests[first_break]), k4GiB + 32 * kMiB);
    EXPECT_EQ("bytes=" + std::to_string(EndOffset(requests[first_break])) + "-", requests[first_break + 1].range);
    EXPECT_EQ(206, requests[first_break + 1].status);
    // The second run: resumed from the killed run's length, broken while paused, continued.
    EXPECT_EQ("bytes=" + std::to_string(killed_at) + "-", requests[resume].range);
    EXPECT_EQ(206, requests[resume].status);
    EXPECT_GT(EndOffset(requests[resume]), killed_at + 32 * kMiB);
    EXPECT_EQ("bytes=" + std::to_string(EndOffset(requests[resume])) + "-", requests[resume + 1].range);
    EXPECT_EQ(206, requests[resume + 1].status);
    EXPECT_EQ(kSize, EndOffset(requests[resume + 1]));

    ASSERT_FALSE(shown.empty());
    const std::regex beyond_4gib(R"(4\.(0[0-9]|[1-4][0-9]|50) GB of 4\.50 GB)");
    for (const Shown& text : shown) {
        SCOPED_TRACE(text.status);
        EXPECT_TRUE(std::regex_match(text.status, beyond_4gib));
        EXPECT_GE(text.percent, 89);
    }
    EXPECT_TRUE(shown.front().status.starts_with("4.0")) << shown.front().status;
    EXPECT_EQ("4.50 GB of 4.50 GB", shown.back().status);
    EXPECT_EQ(100, shown.back().percent);
    EXPECT_EQ((std::vector<std::string>{"Downloading file 1 of 1"}), observer_.Counters());
}

}  // namespace
}  // namespace harvexa::test
