/*
 * Tests how a second download window passes its entries to the window that owns the channel, and
 * how the owner reacts to a record that asks for cancellation. The first test writes entries to a
 * file, lets a second job process hand them over and compares the owner's log with the expected
 * lines, order included. The second test plays the sending window itself, using the shared block
 * and its two events.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/kernel_objects/shared_memory.h"
#include "shared/channels/blocks.h"
#include "shared/channels/object_names.h"
#include "tests/progress_channel/channel_fixture.h"

namespace harvexa::test {
namespace {

struct Entry {
    std::string url, path, referer;
    std::uint64_t size;
};

std::vector<std::string> AppendLines(const std::vector<std::string>& log) {
    std::vector<std::string> appends;
    for (const std::string& line : log) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (line.rfind("append ", 0) == 0) appends.push_back(line);
    }
    return appends;
}

TEST_F(ChannelTest, ASecondWindowHandsEveryEntryThatFitsToTheOwnerInOrder) {
    std::vector<Entry> entries;
    for (int i = 0; i < 40; ++i) {
        entries.push_back({"http://site/f" + std::to_string(i) + ".zip", "/home/u/Downloads/f" + std::to_string(i) + ".zip",
                           "http://site/page.html", static_cast<std::uint64_t>(1000 + i)});
    }
    entries[3].referer = "";
    entries[5].size = std::uint64_t{1} << 33;  // no 32-bit field holds it: travels as "not known"
    entries[7].url = "http://site/" + std::string(2048 - 12 - 4, 'u') + ".zip";
    entries[9].path = "/home/u/" + std::string(2048 - 8, 'p');
    entries[11].referer = "http://site/" + std::string(2048 - 12, 'r');
    // With 2047 characters this is the longest URL that still travels.
    const std::string fits = "http://site/" + std::string(2047 - 12 - 4, 'k') + ".zip";
    entries[13].url = fits;

    const std::string file = dir_.File("entries.txt");
    std::ofstream out(file);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        out << e.url << "\t" << e.path << "\t" << e.referer << "\t" << e.size << "\n";
        // Three of the 40 entries are too long and are left out without stopping the rest, so 37
        // must arrive.
        if (i == 7 || i == 9 || i == 11) continue;
        expected.push_back("append " + e.url + "|" + e.path + "|" + e.referer + "|" + (i == 5 ? "0" : std::to_string(e.size)));
    }
    // Closing flushes the buffered lines before the other process reads the file.
    out.close();

    auto owner = StartJob("owner");
    auto second = StartJob("second");
    ASSERT_EQ("not-owner", second->LogLines().front());
    second->Send("handover " + file);
    ASSERT_TRUE(second->WaitForLine("handed-over " + std::to_string(expected.size())));
    // The owner's log is read with no further wait, so an entry must be logged there by the time
    // the hand-over reports its count.
    EXPECT_EQ(expected, AppendLines(owner->LogLines()));
}

TEST_F(ChannelTest, AnAppendRecordMarkedCancelJobAbortsTheOwnersJob) {
    auto owner = StartJob("owner");
    auto bar = StartSideBar("bar");
    owner->Send("publish 1");
    ASSERT_TRUE(owner->WaitForLine("published 1"));

    kobj::SharedMemory block;
    kobj::AutoResetEvent ready, taken;
    ASSERT_TRUE(block.Open(kAppendBlockName, sizeof(AppendBlock)));
    // The block must be the one the owner made; a newly created block would reach nobody.
    ASSERT_FALSE(block.Created());
    ASSERT_TRUE(ready.Open(kEntryReadyEventName) && taken.Open(kEntryTakenEventName));
    // The mark has to be in the block before the event wakes the owner, which reads the record
    // then.
    static_cast<AppendBlock*>(block.Data())->CancelJob = 1;
    ready.Set();
    EXPECT_TRUE(owner->WaitForLine("abort"));
    // A cancelling record is not acknowledged, unlike an entry that was taken over.
    EXPECT_EQ(kobj::WaitResult::TimedOut, taken.Wait(300));

    // The listener has ended: a later command is sent but nobody acts on it.
    bar->Send("pause");
    ASSERT_TRUE(bar->WaitForLine("sent pause 1"));
    EXPECT_FALSE(owner->WaitForLine("pause", 1, std::chrono::milliseconds(300)));
}

}  // namespace
}  // namespace harvexa::test
