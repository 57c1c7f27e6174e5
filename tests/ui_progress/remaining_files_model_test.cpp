/*
 * Exercises the model behind the list of remaining files without a window. Reset fills the list at
 * once, whereas RowRemoved and RowAdded are called from another thread and take effect later in
 * the model's own thread, so their results are polled. Tick changes go the other way, through the
 * callback given to the constructor. Rows are addressed by entry number, which stays the same
 * while row indexes shift.
 */
#include "main_program/ui/progress/remaining_files_model.h"

#include <QIcon>

#include <gtest/gtest.h>

#include <thread>

#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

RemainingFileRow Row(std::size_t entry, const char* url, std::uint64_t size)
{
    return RemainingFileRow{entry, url, "/home/a/x", size, true};
}

class RemainingFilesModelTest : public testing::Test {
protected:
    QString Text(int row, int column) const { return model_.index(row, column).data().toString(); }

    // Declared before the model, so that it exists for as long as the model's callback can write
    // to it.
    std::vector<std::pair<std::size_t, bool>> ticks_;
    CRemainingFilesModel model_{[this](std::size_t entry, bool ticked) { ticks_.emplace_back(entry, ticked); }};
};

TEST_F(RemainingFilesModelTest, RowsShowUrlIconTickAndSize)
{
    model_.Reset({Row(0, "http://site/a.zip", 0), Row(1, "http://site/photo%20one.jpg", 2400016),
                  Row(2, "http://site/big.iso", 5ull << 30)});
    ASSERT_EQ(3, model_.rowCount());
    ASSERT_EQ(2, model_.columnCount());
    EXPECT_EQ("File to download", model_.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString());
    EXPECT_EQ("Size", model_.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString());

    // A size of 0 is shown as unknown. 2400016 / 1048576 is 2.288..., cut to 2.28, and 5ull << 30
    // is 5 * 1024^3, which does not fit in 32 bits. The %20 in the second URL stays undecoded in
    // the text and in the tool tip.
    const struct {
        const char* url;
        const char* sizeText;
        std::uint64_t size;
    } kRows[] = {
        {"http://site/a.zip", "Unknown", 0},
        {"http://site/photo%20one.jpg", "2.28 MB", 2400016},
        {"http://site/big.iso", "5.00 GB", 5ull << 30},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(kRows[row].url);
        const QModelIndex file = model_.index(row, 0);
        EXPECT_EQ(kRows[row].url, Text(row, 0));
        EXPECT_EQ(kRows[row].url, file.data(Qt::ToolTipRole).toString());
        EXPECT_EQ(Qt::Checked, file.data(Qt::CheckStateRole).value<Qt::CheckState>());
        EXPECT_TRUE(file.flags() & Qt::ItemIsUserCheckable);
        EXPECT_FALSE(file.data(Qt::DecorationRole).value<QIcon>().isNull());
        EXPECT_EQ(kRows[row].sizeText, Text(row, 1));
        EXPECT_EQ(kRows[row].size, file.data(CRemainingFilesModel::kSizeRole).toULongLong());
    }
}

TEST_F(RemainingFilesModelTest, RowsFromTheJobsThreadsArriveInOrder)
{
    model_.Reset({Row(0, "http://site/a.zip", 0), Row(1, "http://site/b.zip", 0)});
    // join() only ensures that all four calls have been made, not that the rows have changed. By
    // entry number the list goes from 0, 1 to 1, then 1, 2, then 2, and ends as 2, 3.
    std::thread([this] {
        model_.RowRemoved(0);
        model_.RowAdded(Row(2, "http://site/c.zip", 10));
        model_.RowRemoved(1);
        model_.RowAdded(Row(3, "http://site/d.zip", 0));
    }).join();
    // The list has two rows at the start as well, so the count alone would be met at once; the
    // first row's text shows that the changes have arrived.
    ASSERT_TRUE(test::WaitUntil([this] { return model_.rowCount() == 2 && Text(0, 0) == "http://site/c.zip"; }));
    EXPECT_EQ("http://site/d.zip", Text(1, 0));
    EXPECT_EQ("10 bytes", Text(0, 1));
}

TEST_F(RemainingFilesModelTest, ABurstOfChangesEndsAsTheJobsListEnds)
{
    model_.Reset({Row(0, "http://site/a.zip", 0), Row(1, "http://site/b.zip", 0), Row(2, "http://site/c.zip", 0),
                  Row(3, "http://site/d.zip", 0)});
    // All queued before the window's thread takes any of them.
    std::thread([this] {
        // By entry number: 0, 1, 2, 3 loses 0 and 1; 4 comes and goes; 3 is taken from behind 2; 9
        // matches no row and changes nothing; 5 is added. That leaves 2 and 5.
        model_.RowRemoved(0);
        model_.RowRemoved(1);
        model_.RowAdded(Row(4, "http://site/e.zip", 0));
        model_.RowRemoved(4);  // added and taken in the same burst
        model_.RowRemoved(3);  // not the first row
        model_.RowRemoved(9);  // never listed
        model_.RowAdded(Row(5, "http://site/f.zip", 0));
    }).join();
    // f.zip is the last change queued, so once it is in row 1 the earlier ones have been applied
    // too.
    ASSERT_TRUE(test::WaitUntil([this] { return model_.rowCount() == 2 && Text(1, 0) == "http://site/f.zip"; }))
        << model_.rowCount() << " rows";
    EXPECT_EQ("http://site/c.zip", Text(0, 0));
}

TEST_F(RemainingFilesModelTest, ATickBoxChangeGoesBackToTheJob)
{
    model_.Reset({Row(4, "http://site/a.zip", 0), Row(7, "http://site/b.zip", 0)});
    // Row 1 holds entry 7, and the callback must get the entry number, not the row index, which
    // shifts as rows are removed.
    ASSERT_TRUE(model_.setData(model_.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(Qt::Unchecked, model_.index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>());
    ASSERT_TRUE(model_.setData(model_.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model_.setData(model_.index(1, 1), Qt::Unchecked, Qt::CheckStateRole)) << "the size has no tick box";
    // Two calls for three attempts: the refused change in the size column must not reach the
    // callback.
    const std::vector<std::pair<std::size_t, bool>> expected = {{7, false}, {7, true}};
    EXPECT_EQ(expected, ticks_);
}

}  // namespace
}  // namespace harvexa::ui
