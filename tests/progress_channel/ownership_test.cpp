/*
 * Checks which job process owns the progress channel when several overlap or the owner is killed.
 * Each job runs as a scripted peer whose first log line states its role, so front() tells whether
 * it became owner at its start.
 */
#include <gtest/gtest.h>

#include "tests/progress_channel/channel_fixture.h"

namespace harvexa::test {
namespace {

TEST_F(ChannelTest, TheFirstWindowOwnsTheChannelUntilEveryHolderHasClosedIt) {
    auto first = StartJob("first");
    EXPECT_EQ("owner", first->LogLines().front());
    auto second = StartJob("second");
    EXPECT_EQ("not-owner", second->LogLines().front());

    first->Send("exit");
    ASSERT_TRUE(first->WaitForLine("closed"));
    // The second window still holds the append block, so a third does not own it either.
    auto third = StartJob("third");
    EXPECT_EQ("not-owner", third->LogLines().front());

    second->Send("exit");
    third->Send("exit");
    // Both remaining holders must have logged their close before the fourth job starts, or it
    // would find the channel still held.
    ASSERT_TRUE(second->WaitForLine("closed"));
    ASSERT_TRUE(third->WaitForLine("closed"));
    auto fourth = StartJob("fourth");
    EXPECT_EQ("owner", fourth->LogLines().front());
}

TEST_F(ChannelTest, AKilledOwnerLeavesNothingThatStopsTheNextOwner) {
    auto bar = StartSideBar("bar");
    auto killed = StartJob("killed");
    killed->Send("publish 1");
    ASSERT_TRUE(killed->WaitForLine("published 1"));
    killed->Send("burst 100000");
    // Send does not wait for the burst, so the kill can land in the middle of a publish.
    killed->Kill();

    auto next = StartJob("next");
    EXPECT_EQ("owner", next->LogLines().front());
    next->Send("publish 2");
    ASSERT_TRUE(next->WaitForLine("published 2"));
    bar->Send("pause");
    EXPECT_TRUE(bar->WaitForLine("sent pause 1"));
    EXPECT_TRUE(next->WaitForLine("pause"));
    bar->Send("read-until file 3");
    next->Send("publish 3");
    EXPECT_TRUE(bar->WaitForLine("report Downloading file 3 of 3|file 3|status 3|3|17"));
}

}  // namespace
}  // namespace harvexa::test
