/*
 * Follows one list of rows, keyed by entry number, through deletions at the front and an addition
 * at the back, and checks that each tick stays with its entry and not with its position. An
 * observer writes down the notifications as text, so their order can be compared in one go at the
 * end.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "main_program/engine/job/remaining_files.h"

namespace harvexa::test {
namespace {

using testing::ElementsAre;

class RecordingRows : public IRemainingFilesObserver {
public:
    void RowAdded(const RemainingFileRow& row) override { events.push_back("added " + std::to_string(row.entry) + " " + row.url); }
    void RowRemoved(std::size_t entry) override { events.push_back("removed " + std::to_string(entry)); }
    std::vector<std::string> events;
};

TEST(RemainingFiles, TicksFollowTheirEntryWhileRowsComeAndGo) {
    CRemainingFiles rows;
    for (std::size_t i = 0; i < 3; ++i) rows.AddRow(i, QueueEntry{"http://a/" + std::to_string(i), "/d/x", "", 10 * i});
    RecordingRows observer;
    // Set only after the first three rows are in, so their additions are not among the expected
    // events.
    rows.SetObserver(&observer);

    EXPECT_TRUE(rows.SetTicked(1, false));
    EXPECT_EQ(2u, rows.TickedRowCount());
    rows.DeleteFirstRow();
    EXPECT_FALSE(rows.IsFirstRowTicked());
    EXPECT_FALSE(rows.SetTicked(0, true));  // that row is gone
    rows.AddRow(3, QueueEntry{"http://a/3", "/d/y", "", 0});
    rows.DeleteFirstRow();

    EXPECT_TRUE(rows.IsFirstRowTicked());
    EXPECT_EQ(2u, rows.RowCount());
    EXPECT_EQ(2u, rows.TickedRowCount());
    EXPECT_FALSE(rows.IsTicked(1));
    EXPECT_TRUE(rows.IsTicked(3));
    EXPECT_THAT(observer.events, ElementsAre("removed 0", "added 3 http://a/3", "removed 1"));
    const std::vector<RemainingFileRow> left = rows.Rows();
    ASSERT_EQ(2u, left.size());
    // Entry 2 was added with size 10 * 2 and is now in front.
    EXPECT_EQ(20u, left[0].size);
    EXPECT_EQ("/d/y", left[1].local_path);
}

}  // namespace
}  // namespace harvexa::test
