/*
 * Keeps the list of files still to be taken, shared by the worker, the window and whoever appends
 * entries. Each public method holds mutex_ for its whole run, and the observer is called inside
 * that hold, so it learns of changes in the order they happen. ticked_count_ is kept equal to the
 * number of ticked rows, which spares the counter line a walk through the list.
 */
#include "main_program/engine/job/remaining_files.h"

#include <algorithm>

namespace harvexa {
namespace {

// Rows are kept in entry order, so a row is found by bisection.
template <typename Rows>
auto FindRow(Rows& rows, std::size_t entry) -> decltype(&*rows.begin()) {
    const auto found = std::lower_bound(rows.begin(), rows.end(), entry,
                                        [](const RemainingFileRow& row, std::size_t e) { return row.entry < e; });
    // lower_bound stops at the first row not below the entry: with rows 3, 4 and 7, a search for 5
    // stops at 7 and gives null.
    return found != rows.end() && found->entry == entry ? &*found : nullptr;
}

}  // namespace

void CRemainingFiles::SetObserver(IRemainingFilesObserver* observer) {
    std::lock_guard lock(mutex_);
    observer_ = observer;
}

void CRemainingFiles::AddRow(std::size_t entry, const QueueEntry& queued) {
    std::lock_guard lock(mutex_);
    // The entry index must be higher than those already listed, or the bisection in FindRow would
    // miss rows. New rows start ticked.
    rows_.push_back(RemainingFileRow{entry, queued.url, queued.local_path, queued.size, true});
    ++ticked_count_;
    if (observer_ != nullptr) observer_->RowAdded(rows_.back());
}

bool CRemainingFiles::IsFirstRowTicked() const {
    std::lock_guard lock(mutex_);
    return !rows_.empty() && rows_.front().ticked;
}

void CRemainingFiles::DeleteFirstRow() {
    std::lock_guard lock(mutex_);
    if (rows_.empty()) return;
    const RemainingFileRow& first = rows_.front();
    if (first.ticked) --ticked_count_;
    // Copied before pop_front, which destroys the row that `first` refers to.
    const std::size_t entry = first.entry;
    rows_.pop_front();
    if (observer_ != nullptr) observer_->RowRemoved(entry);
}


bool CRemainingFiles::SetTicked(std::size_t entry, bool ticked) {
    std::lock_guard lock(mutex_);
    RemainingFileRow* row = FindRow(rows_, entry);
    if (row == nullptr) return false;
    // Only a real change moves the count; ticking a ticked row again leaves it as it is.
    if (row->ticked != ticked) ticked ? ++ticked_count_ : --ticked_count_;
    row->ticked = ticked;
    return true;
}

bool CRemainingFiles::IsTicked(std::size_t entry) const {
    std::lock_guard lock(mutex_);
    const RemainingFileRow* row = FindRow(rows_, entry);
    return row != nullptr && row->ticked;
}

std::size_t CRemainingFiles::RowCount() const {
    std::lock_guard lock(mutex_);
    return rows_.size();
}

std::size_t CRemainingFiles::TickedRowCount() const {
    std::lock_guard lock(mutex_);
    return ticked_count_;
}

std::vector<RemainingFileRow> CRemainingFiles::Rows() const {
    std::lock_guard lock(mutex_);
    return {rows_.begin(), rows_.end()};
}

}  // namespace harvexa
