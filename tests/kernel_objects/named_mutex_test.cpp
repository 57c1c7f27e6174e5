/*
 * Checks who gets a named mutex when processes or threads compete for it, and what the next one is
 * told when an owner goes away without unlocking. Each test drives its own NamedMutex directly and
 * other processes through PeerProcess, so local results are LockResult values and remote ones are
 * words. The order of opening matters: the first to open a name creates it and later ones join it.
 * The tests that open a mutex each use a different name, so they do not meet.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/kernel_objects/named_mutex.h"
#include "tests/kernel_objects/peer_process.h"

namespace harvexa::kobj {
namespace {

using test::PeerProcess;

TEST(NamedMutex, ExcludesOtherProcesses) {
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Open("FreeUp"));
    PeerProcess peer;
    ASSERT_EQ("opened", peer.Ask("mutex FreeUp"));
    ASSERT_EQ("obtained", peer.Ask("lock 0"));
    // The peer still holds the lock, so both forms must give up: 0 looks once, 20 waits for a
    // bounded time.
    EXPECT_EQ(LockResult::TimedOut, mutex.Lock(0));
    EXPECT_EQ(LockResult::TimedOut, mutex.Lock(20));
    ASSERT_EQ("ok", peer.Ask("unlock"));
    EXPECT_EQ(LockResult::Obtained, mutex.Lock(1000));
    EXPECT_EQ("timedout", peer.Ask("lock 20"));
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_EQ("obtained", peer.Ask("lock 1000"));
}

TEST(NamedMutex, OwnerKilledMidLockLeavesItAbandoned) {
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Open("FreeAbort"));
    PeerProcess owner;
    ASSERT_EQ("opened", owner.Ask("mutex FreeAbort"));
    ASSERT_EQ("obtained", owner.Ask("lock 0"));
    owner.Kill();
    // Abandoned still means that the lock was taken, so it has to be unlocked once. The next Lock
    // then reports a plain Obtained, as the mark does not stick.
    EXPECT_EQ(LockResult::Abandoned, mutex.Lock(1000));
    ASSERT_TRUE(mutex.Unlock());
    EXPECT_EQ(LockResult::Obtained, mutex.Lock(0));
    EXPECT_TRUE(mutex.Unlock());
}

TEST(NamedMutex, WaiterInAnotherProcessGetsTheAbandonedMutex) {
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Open("Handover"));
    PeerProcess owner;
    PeerProcess waiter;
    ASSERT_EQ("opened", owner.Ask("mutex Handover"));
    ASSERT_EQ("opened", waiter.Ask("mutex Handover"));
    ASSERT_EQ("obtained", owner.Ask("lock 0"));
    // Send is used because no answer can come while the owner holds the mutex, and Ask would wait
    // for one. Whether the kill comes before or after the waiter starts to wait, the expected
    // answer is the same.
    waiter.Send("lock inf");
    owner.Kill();
    EXPECT_EQ("abandoned", waiter.Answer());
    EXPECT_EQ(LockResult::TimedOut, mutex.Lock(0));
}

TEST(NamedMutex, SoleOwnerKilledLeavesNothingBehind) {
    {
        PeerProcess owner;
        ASSERT_EQ("created", owner.Ask("mutex Sole"));
        ASSERT_EQ("obtained", owner.Ask("lock 0"));
        owner.Kill();
    }
    // Opened only after the sole holder is dead. The name therefore starts anew, and the lock is
    // Obtained and not Abandoned.
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Open("Sole"));
    EXPECT_TRUE(mutex.Created());
    EXPECT_EQ(LockResult::Obtained, mutex.Lock(0));
}

TEST(NamedMutex, OwnerMayLockAgainAndUnlocksAsOften) {
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Open("Nested"));
    PeerProcess peer;
    ASSERT_EQ("opened", peer.Ask("mutex Nested"));
    ASSERT_EQ(LockResult::Obtained, mutex.Lock(0));
    ASSERT_EQ(LockResult::Obtained, mutex.Lock(0));
    ASSERT_TRUE(mutex.Unlock());
    // Two locks less one unlock leave one hold, so the peer is still refused.
    EXPECT_EQ("timedout", peer.Ask("lock 0"));
    ASSERT_TRUE(mutex.Unlock());
    EXPECT_EQ("obtained", peer.Ask("lock 0"));
}

TEST(NamedMutex, ClosingReleasesTheClosingThreadsHolds) {
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Open("Released"));
    PeerProcess peer;
    ASSERT_EQ("opened", peer.Ask("mutex Released"));
    ASSERT_EQ(LockResult::Obtained, mutex.Lock(0));
    ASSERT_EQ(LockResult::Obtained, mutex.Lock(0));
    // Two holds are open here. One Close gives both back, and the peer reads "obtained", not
    // "abandoned".
    mutex.Close();
    EXPECT_EQ("obtained", peer.Ask("lock 0"));
}

TEST(NamedMutex, ThreadsOfOneProcessExcludeEachOther) {
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Open("Threads"));
    ASSERT_EQ(LockResult::Obtained, mutex.Lock(0));
    // Both variables start with values that the checks below reject, so a thread that did nothing
    // cannot pass.
    LockResult while_held = LockResult::Failed;
    bool unlocked_by_other = true;
    std::thread([&] {
        while_held = mutex.Lock(20);
        unlocked_by_other = mutex.Unlock();
    }).join();
    EXPECT_EQ(LockResult::TimedOut, while_held);
    EXPECT_FALSE(unlocked_by_other);
    ASSERT_TRUE(mutex.Unlock());
    LockResult after_release = LockResult::Failed;
    std::thread([&] {
        after_release = mutex.Lock(0);
        mutex.Unlock();
    }).join();
    EXPECT_EQ(LockResult::Obtained, after_release);
}

TEST(NamedMutex, OwnerThreadEndingLeavesItAbandoned) {
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Open("ThreadEnded"));
    LockResult taken_by_thread = LockResult::Failed;
    // The thread ends while it holds the lock, though the process and its NamedMutex live on.
    // After join the owner is certainly gone.
    std::thread([&] { taken_by_thread = mutex.Lock(0); }).join();
    ASSERT_EQ(LockResult::Obtained, taken_by_thread);
    EXPECT_EQ(LockResult::Abandoned, mutex.Lock(1000));
    EXPECT_TRUE(mutex.Unlock());
}

TEST(NamedMutex, ClosedMutexRefusesUse) {
    NamedMutex mutex;
    EXPECT_EQ(LockResult::Failed, mutex.Lock(0));
    EXPECT_FALSE(mutex.Unlock());
}

}  // namespace
}  // namespace harvexa::kobj
