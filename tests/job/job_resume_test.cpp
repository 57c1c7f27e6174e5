#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "shared/settings/settings_key.h"
#include "tests/support/peers/child_process.h"
#include "tests/support/peers/nginx_peer.h"
#include "tests/support/peers/pattern_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kSize = 2 << 20;
// The first megabyte of every answer comes at once, the rest slowly, so the first run is
// surely mid-file when it is killed and the second one has little left to wait for.
constexpr const char* kSlowLocation = "location /slow/ { limit_rate_after 1m; limit_rate 256k; }";

std::uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

TEST(JobResume, AJobKilledMidFileIsCompletedByTheNextRunWithResume) {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    NginxPeer nginx;
    nginx.AddLocation(kSlowLocation);
    ASSERT_TRUE(nginx.Start());
    nginx.WritePatternFile("slow/big.bin", kSize);
    TempDir dir;
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    const std::string local = dir.File("big.bin");
    // "SF Action" 4: every existing file is resumed. The runner shares this test's settings.
    ASSERT_TRUE(SettingsKey().WriteDword(settings::kSfAction, 4));
    const std::vector<std::string> command = {JOB_RUNNER_PATH, nginx.Url("/slow/big.bin"), local};

    std::uint64_t killed_at = 0;
    {
        ChildProcess first(command, dir.File("first.out"));
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (SizeOf(local) < (1 << 20) + 100000 && std::chrono::steady_clock::now() < deadline && first.Running()) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(first.Running()) << "the first run ended before it could be killed";
        ASSERT_EQ(0, kill(first.pid(), SIGKILL));
        EXPECT_EQ(128 + SIGKILL, first.WaitForExit(10s));
        killed_at = SizeOf(local);
    }
    ASSERT_GT(killed_at, 1u << 20);
    ASSERT_LT(killed_at, kSize);

    ChildProcess second(command, dir.File("second.out"));
    EXPECT_EQ(0, second.WaitForExit(60s));

    EXPECT_TRUE(FileHoldsPattern(local, kSize));
    const std::vector<NginxRequest> requests = nginx.WaitForRequests(2);
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("bytes=" + std::to_string(killed_at) + "-", requests[1].range);
    EXPECT_EQ(206, requests[1].status);
}

}  // namespace
}  // namespace harvexa::test
