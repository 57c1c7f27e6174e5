/*
 * Steers running fetches through control_ and checks how they end, what they leave on disk and how
 * soon they react. Requests come either from the progress callback, which ties them to a byte
 * count, or from the test's thread while Fetch runs under std::async. Values that both threads
 * touch during a pause are atomic. The last test drives a TransferControl by itself, without a
 * server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

using namespace std::chrono_literals;

TEST_F(TransferTest, ASkipDuringTheBodyDeletesThePartialFile) {
    server_.SetScript(Always(GeneratedReply(200000, 1)));
    bool asked = false;
    sink_.on_update = [&](const ProgressUpdate&) {
        // Asks only once: the closing "Skipping" update goes to the sink as well, and a request
        // made after the first was consumed could stay set and fail the SkipRequested check.
        if (transfer().BytesSoFar() >= 50000 && !asked) {
            asked = true;
            control_.RequestSkip();
        }
    };

    ASSERT_EQ(FetchOutcome::Skipped, Fetch("/a.zip"));

    EXPECT_FALSE(std::filesystem::exists(local_path_));
    EXPECT_FALSE(control_.SkipRequested());
    EXPECT_EQ("Skipping", sink_.last().current);
    EXPECT_EQ("Skipping", sink_.last().status);
    EXPECT_EQ(0, sink_.last().percent);
}

// With an empty body the first read already finds the end. The pending skip still wins over Done,
// and the fetch clears it.
TEST_F(TransferTest, ASkipIsSeenAtTheReadThatFindsTheEnd) {
    server_.SetScript(Always(TextReply(200, "")));
    control_.RequestSkip();
    EXPECT_EQ(FetchOutcome::Skipped, Fetch("/a.zip"));
    EXPECT_FALSE(control_.SkipRequested());
}

TEST_F(TransferTest, AbortLeavesThePartialFileAsWritten) {
    server_.SetScript(Always(GeneratedReply(200000, 1)));
    std::uint64_t bytes_at_abort = 0;
    sink_.on_update = [&](const ProgressUpdate&) {
        if (transfer().BytesSoFar() >= 50000 && bytes_at_abort == 0) {
            bytes_at_abort = transfer().BytesSoFar();
            control_.RequestAbort();
        }
    };

    ASSERT_EQ(FetchOutcome::Aborted, Fetch("/a.zip"));

    // Nothing more is counted once the abort is asked for.
    EXPECT_EQ(bytes_at_abort, transfer().BytesSoFar());
    const auto written = std::filesystem::file_size(local_path_);
    // By 50000 bytes two batches of more than 20000 each have been written, hence more than 40000.
    // The upper bound leaves open whether the bytes still gathered were written too.
    EXPECT_GT(written, 40000u);
    EXPECT_LE(written, bytes_at_abort);
    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 1, written));
}

TEST_F(TransferTest, AbortEndsAStalledTransferPromptly) {
    // Time-outs of a minute leave the abort as the one thing that can end the fetch within the
    // limits below.
    transfer().Session()->SetTimeouts({60000ms, 60000ms});
    // 0 stalls before the first byte of the body, 3000 in the middle of it.
    for (const std::uint64_t stall_after : {std::uint64_t{0}, std::uint64_t{3000}}) {
        SCOPED_TRACE(stall_after);
        ScriptedReply reply = GeneratedReply(10000, 1);
        reply.stall_after = stall_after;
        server_.SetScript(Always(reply));
        // Clears the abort of the previous round, which would otherwise carry over into this
        // fetch.
        control_.Reset();
        auto fetch = std::async(std::launch::async, [&] { return Fetch("/a.zip"); });
        // Gives the fetch time to reach the silent server, so that the abort meets a blocked read.
        std::this_thread::sleep_for(200ms);
        const auto asked = std::chrono::steady_clock::now();
        control_.RequestAbort();
        ASSERT_EQ(std::future_status::ready, fetch.wait_for(5s));
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
        EXPECT_EQ(FetchOutcome::Aborted, fetch.get());
    }
}

TEST_F(TransferTest, AbortReleasesAPausedTransfer) {
    server_.SetScript(Always(GeneratedReply(100000, 1)));
    // Pausing holds the fetch before it can finish, so the abort has to open the gate as well as
    // end the transfer.
    sink_.on_update = [&](const ProgressUpdate&) {
        if (transfer().BytesSoFar() >= 30000) control_.Pause();
    };
    auto fetch = std::async(std::launch::async, [&] { return Fetch("/a.zip"); });
    std::this_thread::sleep_for(200ms);
    control_.RequestAbort();
    ASSERT_EQ(std::future_status::ready, fetch.wait_for(5s));
    EXPECT_EQ(FetchOutcome::Aborted, fetch.get());
}

TEST_F(TransferTest, PauseHoldsTheTransferAndResumeFinishesIt) {
    // 4 MiB, far more than the 100000 bytes at which the pause comes, so plenty is left to
    // transfer after the resume.
    constexpr std::uint64_t kSize = 4 << 20;
    server_.SetScript(Always(GeneratedReply(kSize, 6)));
    RecordingSink sink(false);
    std::atomic<std::size_t> updates_at_pause{0};
    sink.on_update = [&](const ProgressUpdate&) {
        // Without the check for 0 the first update after Resume would pause again and the fetch
        // would never finish.
        if (transfer().BytesSoFar() >= 100000 && updates_at_pause == 0) {
            updates_at_pause = sink.count();
            control_.Pause();
        }
    };
    auto fetch = std::async(std::launch::async, [&] { return transfer().Fetch(server_.Url("/a.zip"), local_path_, sink); });

    std::this_thread::sleep_for(600ms);
    // Not 0 proves that the pause was reached; the equal count after it proves that no update
    // followed.
    EXPECT_NE(0u, updates_at_pause.load());
    EXPECT_EQ(updates_at_pause.load(), sink.count());
    EXPECT_EQ(std::future_status::timeout, fetch.wait_for(0ms));

    control_.Resume();
    ASSERT_EQ(std::future_status::ready, fetch.wait_for(10s));
    EXPECT_EQ(FetchOutcome::Done, fetch.get());
    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 6, kSize));
    // A single request: the paused reply itself was read to its end, not continued with a new one.
    EXPECT_EQ(1u, server_.Requests().size());
}

TEST_F(TransferTest, APausedTransferStaysPausedWhileNoDataFlows) {
    // Paused while the server is silent: the pause is no stall, and nothing moves until resumed.
    transfer().Session()->SetTimeouts({5000ms, 200ms});
    ScriptedReply reply = GeneratedReply(5000, 8);
    // The server falls silent after 3000 bytes for 300 ms, longer than the stall limit of 200 ms,
    // and then sends the rest.
    reply.hold_after = 3000;
    reply.hold_for = 300ms;
    server_.SetScript(Always(reply));
    std::atomic<std::size_t> updates_at_pause{0};
    sink_.on_update = [&](const ProgressUpdate&) {
        // Equality is enough to pause just once, as the count only moves past 3000 after the
        // resume.
        if (transfer().BytesSoFar() == 3000) {
            updates_at_pause = sink_.count();
            control_.Pause();
        }
    };
    auto fetch = std::async(std::launch::async, [&] { return Fetch("/a.zip"); });

    // Longer than the stall time-out and than the server's own silence.
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(std::future_status::timeout, fetch.wait_for(0ms));
    EXPECT_NE(0u, updates_at_pause.load());
    EXPECT_EQ(updates_at_pause.load(), sink_.count());

    control_.Resume();
    ASSERT_EQ(std::future_status::ready, fetch.wait_for(5s));
    EXPECT_EQ(FetchOutcome::Done, fetch.get());
    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 8, 5000));
    // A pause taken for a stall would show here as a second, ranged request.
    EXPECT_EQ(1u, server_.Requests().size());
}

// PassGate blocks while paused, then returns true after Resume and false after RequestAbort, which
// tells its caller whether to go on.
TEST(TransferControl, TheGateHoldsUntilResumedOrAborted) {
    for (const bool abort : {false, true}) {
        SCOPED_TRACE(abort ? "aborted" : "resumed");
        TransferControl control;
        control.Pause();
        auto passed = std::async(std::launch::async, [&] { return control.PassGate(); });
        EXPECT_EQ(std::future_status::timeout, passed.wait_for(100ms));
        if (abort) {
            control.RequestAbort();
        } else {
            control.Resume();
        }
        ASSERT_EQ(std::future_status::ready, passed.wait_for(2s));
        EXPECT_EQ(!abort, passed.get());
    }
}

}  // namespace
}  // namespace harvexa::test
