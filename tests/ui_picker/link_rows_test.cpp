/*
 * Checks the row store behind the link list directly, with no window open. Appended rows keep the
 * URL, referer, icon and tick they were given, and later changes are gathered into one pending
 * range of rows. The first change after the range was taken calls the notifier, and further ones
 * just widen the range until TakeChangedRange() empties it again.
 */
#include "main_program/picker/link_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace harvexa {
namespace {

TEST(LinkRows, RowsKeepTheirUrlRefererAndStartWaitingForTheirSize)
{
    LinkRows rows;
    rows.Append("http://site/a.zip", "http://site/", 3, true);
    rows.Append("http://site/b.zip", "", 4, false);

    ASSERT_EQ(2u, rows.Count());
    EXPECT_TRUE(rows.Contains("http://site/a.zip"));
    EXPECT_FALSE(rows.Contains("http://site/A.zip"));
    EXPECT_EQ("http://site/", rows.Referer(0));
    EXPECT_EQ(4, rows.Icon(1));
    EXPECT_TRUE(rows.Ticked(0));
    EXPECT_FALSE(rows.Ticked(1));
    EXPECT_EQ("Please wait...", rows.SizeText(1));
    EXPECT_EQ(0u, rows.Size(0));
}

TEST(LinkRows, ABurstOfChangesFromAnotherThreadWakesTheWindowOnce)
{
    LinkRows rows;
    for (int i = 0; i < 1000; ++i) {
        rows.Append("http://site/" + std::to_string(i) + ".zip", "", 0, true);
    }
    std::atomic<int> wake_ups{0};
    // Installed after the appends, so the counter sees just the changes made below.
    rows.SetChangeNotifier([&] { ++wake_ups; });

    std::thread query([&] {
        for (std::size_t row = 10; row < 500; ++row) {
            rows.SetRowSize(row, row * 100);
            rows.SetRowSizeText(row, "Checking...");
            rows.UntickRow(row);
        }
    });
    query.join();

    // 490 rows with three setters each make 1470 changes, but the range is not taken before the
    // loop ends, so one call covers them.
    EXPECT_EQ(1, wake_ups.load());
    const auto changed = rows.TakeChangedRange();
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(10u, changed->first);
    // Both ends are inclusive: the loop stops before 500.
    EXPECT_EQ(499u, changed->last);
    EXPECT_FALSE(rows.TakeChangedRange().has_value());
    EXPECT_EQ(4900u, rows.Size(49));
    EXPECT_FALSE(rows.Ticked(499));
    EXPECT_TRUE(rows.Ticked(500));

    // Once taken, the next change wakes the window again.
    rows.SetRowSizeText(700, "1.00 KB");
    EXPECT_EQ(2, wake_ups.load());
}

TEST(LinkRows, ResettingSizesKeepsTheRows)
{
    LinkRows rows;
    rows.Append("http://site/a.zip", "", 0, true);
    rows.SetRowSize(0, 77);
    rows.ResetRowSizes(rows.RowCount());
    EXPECT_EQ(0u, rows.Size(0));
    EXPECT_EQ(1u, rows.Count());
}

}  // namespace
}  // namespace harvexa
