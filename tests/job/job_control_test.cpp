/*
 * Checks what a running download job does when it is skipped, aborted, paused or stopped, and how
 * long threads added to it run. The job works in the background after Begin, so a test waits for a
 * visible sign, such as a file size, a percentage or an open prompt, before it gives its order.
 * The outcome is then read from the folder, the job's counters, the server's request list and the
 * error log. Bodies are generated from one seed, so even a partial file can be compared byte for
 * byte.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "shared/settings/settings_key.h"
#include "tests/job/job_fixture.h"
#include "tests/support/http_server/generated_body.h"
#include "tests/support/http_server/scripted_http_server.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr std::uint64_t kSeed = 3;

// Polls until `condition` holds or the bound has passed.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds bound = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is tested before the clock, so it runs at least once, and one that turns true
    // during the last sleep still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A file that does not exist yet counts as 0 bytes, so a poll may start before the job has created
// it.
std::uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// The script keeps its own copy of the map, so callers can pass a temporary. Targets must match
// exactly; others get an empty 404.
ReplyScript ByTarget(std::map<std::string, ScriptedReply> replies) {
    return [replies](const RecordedRequest& request) {
        const auto found = replies.find(request.Target());
        return found == replies.end() ? TextReply(404, "") : found->second;
    };
}

ScriptedReply StallingReply(std::uint64_t size, std::uint64_t stallAfter) {
    ScriptedReply reply = GeneratedReply(size, kSeed);
    reply.stall_after = stallAfter;
    return reply;
}

TEST_F(JobTest, ASkipDuringTheBodyDropsTheFileAndTheJobGoesOn) {
    ScriptedHttpServer server(ByTarget({{"/big.bin", GeneratedReply(400000, kSeed)}, {"/small.bin", GeneratedReply(3000, kSeed)}}));
    MakeJob({Entry(server.Url("/big.bin"), "big.bin"), Entry(server.Url("/small.bin"), "small.bin")});
    bool skipped = false;
    progress_.on_update = [&](const Report& update) {
        // The flag limits this to one Skip. The updates for small.bin also pass 25 percent, and a
        // second call would drop that file too. For big.bin the threshold is 100000 of 400000
        // bytes.
        if (!skipped && update.percent >= 25) {
            skipped = true;
            job_->Skip();
        }
    };

    RunToEnd();

    EXPECT_TRUE(skipped);
    EXPECT_FALSE(std::filesystem::exists(downloads_ + "big.bin"));
    EXPECT_EQ(1, job_->FilesDownloaded());
    // Only small.bin's bytes count: what had arrived of the skipped file is not part of the total.
    EXPECT_EQ(3000u, job_->BytesTransferred());
    EXPECT_THAT(progress_.CurrentTexts(), testing::Contains("Skipping"));
    // A skip is not a failure, so the log must equal the page written for a job without any.
    EXPECT_EQ(MainProgramEmptyLogPage(), ErrorLogText());
}

TEST_F(JobTest, StoredSkipAllPassesOverExistingFilesSilently) {
    ScriptedHttpServer server([](const RecordedRequest&) { return GeneratedReply(3000, kSeed); });
    ASSERT_TRUE(SettingsKey().WriteDword(settings::kSfAction, 3));
    WriteTextFile(downloads_ + "there.bin", "kept as it is");
    MakeJob({Entry(server.Url("/there.bin"), "there.bin"), Entry(server.Url("/new.bin"), "new.bin")});

    RunToEnd();

    EXPECT_EQ("kept as it is", ReadTextFile(downloads_ + "there.bin"));
    EXPECT_EQ(0, prompt_.asked.load());
    EXPECT_EQ(1, job_->FilesDownloaded());
    EXPECT_EQ(3000u, job_->BytesTransferred());
    // One request in all shows that the existing file is recognised before the server is contacted
    // for it.
    ASSERT_EQ(1u, server.Requests().size());
    EXPECT_EQ("/new.bin", server.Requests()[0].Target());
    EXPECT_EQ(MainProgramEmptyLogPage(), ErrorLogText());
}

TEST_F(JobTest, AbortInsideATransferLeavesThePartialFileAndNoLog) {
    // The server falls silent mid-body: only the abort can end this transfer.
    ScriptedHttpServer server(ByTarget({{"/stall.bin", StallingReply(400000, 100000)}, {"/next.bin", GeneratedReply(3000, kSeed)}}));
    // Text planted here must survive, which shows that an aborted job does not even replace the
    // old log with an empty page.
    WriteTextFile(ErrorLogPath(), "the previous job's log");
    MakeJob({Entry(server.Url("/stall.bin"), "stall.bin"), Entry(server.Url("/next.bin"), "next.bin")});
    ASSERT_TRUE(job_->Begin());
    // The server stalls after 100000 bytes. Waiting for 60000 leaves room for data that was
    // received but has not reached the file.
    ASSERT_TRUE(Eventually([&] { return SizeOf(downloads_ + "stall.bin") >= 60000; }));

    job_->Abort();

    EXPECT_TRUE(observer_.WaitForClose(30s));
    job_->Stop();
    // The size is taken after Stop, and that same number is then used to compare the file's whole
    // content with the generated bytes.
    const std::uint64_t written = SizeOf(downloads_ + "stall.bin");
    EXPECT_GE(written, 60000u);
    EXPECT_TRUE(FileHoldsGeneratedBytes(downloads_ + "stall.bin", kSeed, written));
    EXPECT_FALSE(job_->IsFinished());
    EXPECT_TRUE(job_->AbortRequested());
    EXPECT_EQ(0, job_->FilesDownloaded());
    EXPECT_EQ("the previous job's log", ErrorLogText());
    ASSERT_EQ(1u, server.Requests().size());
}

TEST_F(JobTest, AbortWhileTheExistingFilePromptIsOpenEndsTheJob) {
    ScriptedHttpServer server([](const RecordedRequest&) { return GeneratedReply(3000, kSeed); });
    WriteTextFile(downloads_ + "there.bin", "old");
    WriteTextFile(ErrorLogPath(), "the previous job's log");
    MakeJob({Entry(server.Url("/there.bin"), "there.bin")});
    // Overwrite is the telling answer: if the job still acted on it after the abort, "old" would
    // be replaced and the server would see a request.
    prompt_.answer = FileExistsAnswer::Overwrite;
    // The pointer leads into the job, so it can be set only after MakeJob and must be in place
    // before Begin.
    prompt_.hold_until_abort = &job_->Control();
    ASSERT_TRUE(job_->Begin());
    ASSERT_TRUE(Eventually([&] { return prompt_.asked.load() == 1; }));

    job_->Abort();

    EXPECT_TRUE(observer_.WaitForClose(30s));
    job_->Stop();
    EXPECT_EQ("old", ReadTextFile(downloads_ + "there.bin"));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(job_->IsFinished());
    EXPECT_EQ("the previous job's log", ErrorLogText());
}

TEST_F(JobTest, AddedThreadsRunFromBeginUntilStop) {
    // The stalled body keeps the download from finishing, so it is Stop that ends the added thread
    // and not the end of the job.
    ScriptedHttpServer server([](const RecordedRequest&) { return StallingReply(400000, 100000); });
    MakeJob({Entry(server.Url("/stall.bin"), "stall.bin")});
    std::atomic<bool> listener_started = false;
    std::atomic<bool> listener_stopped = false;
    job_->AddThread([&](std::stop_token stop) {
        listener_started = true;
        std::mutex mutex;
        std::condition_variable_any stopped;
        std::unique_lock lock(mutex);
        // The predicate is constantly false and nobody notifies, so this wait returns only when a
        // stop is requested through the token.
        stopped.wait(lock, stop, [] { return false; });
        listener_stopped = true;
    });
    // Gives a thread started too early, by AddThread itself, time to set the flag and fail the
    // check.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(listener_started);

    ASSERT_TRUE(job_->Begin());
    ASSERT_TRUE(Eventually([&] { return listener_started.load(); }));
    job_->Stop();

    // Read without polling: Stop has to wait for the added thread to finish before it returns.
    EXPECT_TRUE(listener_stopped);
    EXPECT_FALSE(job_->IsFinished());
}

TEST_F(JobTest, StopEndsAPausedJobWhereItStands) {
    ScriptedHttpServer server([](const RecordedRequest&) { return GeneratedReply(8 << 20, kSeed); });
    MakeJob({Entry(server.Url("/big.bin"), "big.bin")});
    std::atomic<bool> started = false;
    // The flag latches, so a later update with a negative percentage cannot clear it. One percent
    // of this body is about 84 KB.
    progress_.on_update = [&](const Report& update) { started = started || update.percent >= 1; };
    ASSERT_TRUE(job_->Begin());
    ASSERT_TRUE(Eventually([&] { return started.load(); }));
    job_->Pause();

    job_->Stop();

    EXPECT_FALSE(job_->IsFinished());
    // Stop and Abort leave different traces: both end the job unfinished, but only Abort sets the
    // abort request.
    EXPECT_FALSE(job_->AbortRequested());
    EXPECT_EQ(0, job_->FilesDownloaded());
}

TEST_F(JobTest, APausedTransferTakesNoDataUntilResumed) {
    // About 50 MB, so that one percent is some 500 KB and plenty is still to come when the pause
    // takes effect.
    constexpr std::uint64_t kSize = 48 << 20;
    ScriptedHttpServer server([](const RecordedRequest&) { return GeneratedReply(kSize, kSeed); });
    MakeJob({Entry(server.Url("/big.bin"), "big.bin")});
    std::atomic<int> percent = 0;
    progress_.on_update = [&](const Report& update) {
        // Updates without a position carry a negative percentage. They are left out so that the
        // last real position stays available for comparison.
        if (update.percent >= 0) percent = update.percent;
    };
    ASSERT_TRUE(job_->Begin());
    ASSERT_TRUE(Eventually([&] { return percent.load() >= 1; }));

    job_->Pause();
    // The second call must change nothing: the checks below expect a single true caption and a
    // single "Paused" report.
    job_->Pause();
    // The read under way when the pause came finishes; after it nothing moves.
    std::size_t updates = progress_.Count();
    // Each round stores the new count and compares it with the previous one. Counts of 40, 43 and
    // 43 give false, then true, so the wait ends after 100 ms without an update.
    ASSERT_TRUE(Eventually([&] {
        std::this_thread::sleep_for(100ms);
        const std::size_t now = progress_.Count();
        return std::exchange(updates, now) == now;
    }));
    const std::uint64_t size_paused = SizeOf(downloads_ + "big.bin");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(updates, progress_.Count());
    EXPECT_EQ(size_paused, SizeOf(downloads_ + "big.bin"));
    EXPECT_TRUE(job_->IsPaused());
    // Taken while the transfer stands still, because the value moves again as soon as Resume is
    // called.
    const int bar = percent.load();

    job_->Resume();

    EXPECT_TRUE(observer_.WaitForClose(60s));
    job_->Stop();
    EXPECT_TRUE(FileHoldsGeneratedBytes(downloads_ + "big.bin", kSeed, kSize));
    EXPECT_EQ(1, job_->FilesDownloaded());
    EXPECT_EQ(kSize, job_->BytesTransferred());
    EXPECT_THAT(observer_.PauseCaptions(), ElementsAre(true, false));
    const std::vector<Report> reports = observer_.Reports();
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ("big.bin...Paused", reports[0].current);
    EXPECT_EQ("", reports[0].status);
    EXPECT_EQ(-1, reports[0].percent);
    EXPECT_EQ("big.bin...Resuming", reports[1].current);
    // The pause report has no position (-1), while the resume report brings back the one held
    // before the pause.
    EXPECT_EQ(bar, reports[1].percent);
}

}  // namespace
}  // namespace harvexa::test
