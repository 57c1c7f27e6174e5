/*
 * Checks the named event within this process and against peer processes driven by text commands.
 * The cases cover how long a pending signal lasts, that one signal lets exactly one waiter
 * through, how timed waits end, and what a stop request does to a wait. Many tests close with a
 * wait of 0, which takes a signal if one is there and so proves that none was left over. A peer's
 * Ask sends a command and gives its answer, while Send and Answer split the two so that the test
 * can act while the peer waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel_objects/auto_reset_event.h"
#include "tests/kernel_objects/peer_process.h"

namespace harvexa::kobj {
namespace {

using test::PeerProcess;

// The signal has to belong to the object and not to the process that set it: the setter is gone
// before anyone looks, and only the keeper holds the event in between.
TEST(AutoResetEvent, PendingSignalSurvivesUntilTaken) {
    struct Case { const char* label; bool keeper_is_peer; };
    const Case kCases[] = {{"held by this process", false}, {"held only by another process", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        AutoResetEvent event;
        PeerProcess keeper;
        if (c.keeper_is_peer) {
            ASSERT_EQ("created", keeper.Ask("event Pending"));
        } else {
            ASSERT_TRUE(event.Open("Pending"));
        }
        {
            PeerProcess setter;
            ASSERT_EQ("opened", setter.Ask("event Pending"));
            ASSERT_EQ("ok", setter.Ask("set"));
        }
        // Here this process opens the event only after it was set, so the signal must also be
        // visible to a late opener.
        if (c.keeper_is_peer) {
            ASSERT_TRUE(event.Open("Pending"));
            EXPECT_FALSE(event.Created());
        }
        EXPECT_EQ(WaitResult::Signalled, event.Wait(0));
        // The wait above took the signal, so a second look finds nothing.
        EXPECT_EQ(WaitResult::TimedOut, event.Wait(0));
    }
}

// A signal must not outlive the last holder. The killed case matters because such a process has no
// chance to tidy up after itself.
TEST(AutoResetEvent, EventCreatedAfterEveryHolderLeftIsNotSignalled) {
    struct Case { const char* label; bool kill; };
    const Case kCases[] = {{"holder exited", false}, {"holder killed", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        {
            PeerProcess peer;
            ASSERT_EQ("created", peer.Ask("event Forgotten"));
            ASSERT_EQ("ok", peer.Ask("set"));
            if (c.kill) {
                peer.Kill();
            } else {
                peer.EndNormally();
            }
        }
        AutoResetEvent event;
        ASSERT_TRUE(event.Open("Forgotten"));
        // Created shows that this is a new object; the wait below then shows that it did not start
        // with the old signal.
        EXPECT_TRUE(event.Created());
        EXPECT_EQ(WaitResult::TimedOut, event.Wait(0));
    }
}

// Signals do not add up: two calls to Set with no wait between them satisfy one wait.
TEST(AutoResetEvent, SettingASignalledEventKeepsOneSignal) {
    AutoResetEvent event;
    ASSERT_TRUE(event.Open("Twice"));
    ASSERT_TRUE(event.Set());
    ASSERT_TRUE(event.Set());
    EXPECT_EQ(WaitResult::Signalled, event.Wait(0));
    EXPECT_EQ(WaitResult::TimedOut, event.Wait(0));
}

TEST(AutoResetEvent, OneSignalReleasesOneOfTwoWaitingProcesses) {
    AutoResetEvent event;
    ASSERT_TRUE(event.Open("OneOfTwo"));
    PeerProcess first;
    PeerProcess second;
    ASSERT_EQ("opened", first.Ask("event OneOfTwo"));
    ASSERT_EQ("opened", second.Ask("event OneOfTwo"));
    // Send does not wait for the reply, so both waits can run side by side. Whether they begin
    // before or after Set, there is one signal for the two of them.
    first.Send("wait 500");
    second.Send("wait 500");
    ASSERT_TRUE(event.Set());
    std::vector<std::string> answers = {first.Answer(), second.Answer()};
    // Either process may win, so the answers are sorted before they are compared.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ((std::vector<std::string>{"signalled", "timedout"}), answers);
    EXPECT_EQ(WaitResult::TimedOut, event.Wait(0));
}

TEST(AutoResetEvent, SetWakesAWaiterInAnotherProcess) {
    AutoResetEvent event;
    ASSERT_TRUE(event.Open("Wake"));
    PeerProcess peer;
    ASSERT_EQ("opened", peer.Ask("event Wake"));
    // A wait without a limit can be answered only through the signal, so a lost wake-up would show
    // as a hang here.
    peer.Send("wait inf");
    ASSERT_TRUE(event.Set());
    EXPECT_EQ("signalled", peer.Answer());
}

TEST(AutoResetEvent, TimedWaitWithoutSignalTimesOut) {
    AutoResetEvent event;
    ASSERT_TRUE(event.Open("Quiet"));
    PeerProcess peer;
    ASSERT_EQ("opened", peer.Ask("event Quiet"));
    // 0 only looks, while 20 really waits; both must report a time-out, here and in the peer.
    for (const std::uint32_t timeout : {0u, 20u}) {
        SCOPED_TRACE(timeout);
        EXPECT_EQ(WaitResult::TimedOut, event.Wait(timeout));
        EXPECT_EQ("timedout", peer.Ask("wait " + std::to_string(timeout)));
    }
}

TEST(AutoResetEvent, EachSignalReleasesOneThreadOfTheProcess) {
    constexpr int kThreads = 4;
    AutoResetEvent event;
    ASSERT_TRUE(event.Open("Threads"));
    std::atomic<int> released{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kThreads; ++i) {
        waiters.emplace_back([&] {
            if (event.Wait(5000) == WaitResult::Signalled) {
                ++released;
            } else {
                ++failed;
            }
        });
    }
    // Signals are given one at a time, each after the previous one was used up. Set back to back
    // they could merge into one, and some waiters would never be released.
    for (int signal = 1; signal <= kThreads; ++signal) {
        ASSERT_TRUE(event.Set());
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Failed waits count too, so a waiter that timed out does not hold up this loop until its
        // limit.
        while (released + failed < signal && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A second thread let through by the same signal would show up here.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(signal, released.load());
    }
    for (auto& waiter : waiters) waiter.join();
    EXPECT_EQ(0, failed.load());
    EXPECT_EQ(WaitResult::TimedOut, event.Wait(0));
}

// A look with a time-out of 0 from this process must not disturb the record of the peer that is
// asleep, or the following Set would wake nobody.
TEST(AutoResetEvent, LookingForASignalLeavesASleepingWaiterToBeWoken) {
    AutoResetEvent event;
    ASSERT_TRUE(event.Open("Sleeper"));
    PeerProcess peer;
    ASSERT_EQ("opened", peer.Ask("event Sleeper"));
    peer.Send("wait 5000");
    // Long enough for the peer to have given up watching and gone to sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(WaitResult::TimedOut, event.Wait(0));
    ASSERT_TRUE(event.Set());
    EXPECT_EQ("signalled", peer.Answer());
    EXPECT_EQ(WaitResult::TimedOut, event.Wait(0));
}

// Two events pass the turn back and forth, so each side sets its event only after the other has
// answered. That leaves no room for merged signals and lets the counts be compared after every
// exchange.
TEST(AutoResetEvent, QuickExchangesTakeEverySignalExactlyOnce) {
    constexpr int kExchanges = 20000;
    AutoResetEvent ready;
    AutoResetEvent taken;
    ASSERT_TRUE(ready.Open("Ready"));
    ASSERT_TRUE(taken.Open("Taken"));
    std::atomic<int> answered{0};
    std::thread reader([&] {
        // The reader opens both names itself, so the two threads work through separate objects for
        // the same events.
        AutoResetEvent readerReady;
        AutoResetEvent readerTaken;
        if (!readerReady.Open("Ready") || !readerTaken.Open("Taken")) return;
        // The limit also ends the reader when the main loop breaks off early, so the join below
        // returns.
        for (int i = 0; i < kExchanges && readerReady.Wait(5000) == WaitResult::Signalled; ++i) {
            // Counted before taken is set, so once the other side wakes, the count already
            // includes this exchange: after the first one both stand at 1.
            ++answered;
            readerTaken.Set();
        }
    });
    int acknowledged = 0;
    for (int i = 0; i < kExchanges; ++i) {
        ASSERT_TRUE(ready.Set());
        if (taken.Wait(5000) != WaitResult::Signalled) break;
        ++acknowledged;
        // A signal taken twice, or one left behind, shows as a count out of step.
        if (acknowledged != answered.load()) {
            ADD_FAILURE() << "exchange " << i << ": " << answered.load() << " answered";
            break;
        }
    }
    reader.join();
    EXPECT_EQ(kExchanges, acknowledged);
    EXPECT_EQ(WaitResult::TimedOut, ready.Wait(0));
    EXPECT_EQ(WaitResult::TimedOut, taken.Wait(0));
}

TEST(AutoResetEvent, TimedWaitLastsItsWholeTime) {
    AutoResetEvent event;
    ASSERT_TRUE(event.Open("Whole"));
    for (const std::uint32_t timeout : {1u, 30u}) {
        SCOPED_TRACE(timeout);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(WaitResult::TimedOut, event.Wait(timeout));
        // Only the lower bound is checked, since a busy machine may wake the thread later but
        // never should it wake early.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(timeout));
    }
}

TEST(AutoResetEvent, AStopEndsAWaitAndLeavesTheSignalForTheNextWait) {
    AutoResetEvent event;
    ASSERT_TRUE(event.Open("Stopped"));
    std::stop_source stop;
    std::atomic<bool> returned{false};
    // Starts as a value the test does not expect, so TimedOut can only come from the wait itself.
    WaitResult result = WaitResult::Failed;
    std::thread waiter([&] {
        result = event.Wait(60000, stop.get_token());
        returned = true;
    });
    // Long enough for the waiter to be asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.request_stop();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!returned && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Kept before the rescuing Set below, which would otherwise make a wait that ignored the stop
    // look as if it had ended by itself.
    const bool ended = returned;
    if (!ended) event.Set();  // lets the thread end, so the test can report instead of hanging
    waiter.join();
    ASSERT_TRUE(ended) << "the wait went on after the stop";
    EXPECT_EQ(WaitResult::TimedOut, result);
    // The stopped wait must not remain counted as a waiter that swallows this signal.
    ASSERT_TRUE(event.Set());
    EXPECT_EQ(WaitResult::Signalled, event.Wait(0));
}

// A pending signal goes before the stop: with both present the wait reports Signalled and uses the
// signal up. With the stop alone it reports TimedOut without waiting out its 60 seconds.
TEST(AutoResetEvent, AWaitWithAStopAlreadyRequestedStillTakesAPendingSignal) {
    struct Case { const char* label; bool signalled; WaitResult expected; };
    const Case kCases[] = {{"no signal", false, WaitResult::TimedOut}, {"a signal", true, WaitResult::Signalled}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        AutoResetEvent event;
        ASSERT_TRUE(event.Open("AlreadyStopped"));
        if (c.signalled) {
            ASSERT_TRUE(event.Set());
        }
        std::stop_source stop;
        stop.request_stop();
        EXPECT_EQ(c.expected, event.Wait(60000, stop.get_token()));
        EXPECT_EQ(WaitResult::TimedOut, event.Wait(0));
    }
}

// The event was never opened, so Set reports false and Wait reports Failed, which callers can tell
// from a time-out.
TEST(AutoResetEvent, ClosedEventRefusesUse) {
    AutoResetEvent event;
    EXPECT_FALSE(event.Set());
    EXPECT_EQ(WaitResult::Failed, event.Wait(0));
}

}  // namespace
}  // namespace harvexa::kobj
