#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "main_program/engine/job/queue_entry.h"

namespace harvexa {

// One row of the remaining-files list: an entry not yet taken by the worker.
struct RemainingFileRow {
    std::size_t entry = 0;  // the entry's index in the job's queue; names the row for its life
    std::string url;
    std::string local_path;
    std::uint64_t size = 0;
    bool ticked = true;
};

// Told of every row added and removed, in order, on the thread that changed the list and
// while the list is locked: an implementation hands the change to its own thread and does
// not call back into the list from here.
class IRemainingFilesObserver {
public:
    virtual ~IRemainingFilesObserver() = default;
    virtual void RowAdded(const RemainingFileRow& row) = 0;
    virtual void RowRemoved(std::size_t entry) = 0;
};

// The remaining-files list of a job, which the progress window shows: the row of the next
// entry is always the first. The worker removes rows from the front, the job appends
// them, and the window changes tick boxes; each call is safe from any thread.
class CRemainingFiles {
public:
    // Before the job begins; the rows already there are read with Rows().
    void SetObserver(IRemainingFilesObserver* observer);

    void AddRow(std::size_t entry, const QueueEntry& queued);
    // The first row: whether it is ticked, and taking it away.
    bool IsFirstRowTicked() const;
    void DeleteFirstRow();

    // The window's tick box of the row of `entry`; false when that row is gone.
    bool SetTicked(std::size_t entry, bool ticked);
    bool IsTicked(std::size_t entry) const;

    std::size_t RowCount() const;
    std::size_t TickedRowCount() const;
    std::vector<RemainingFileRow> Rows() const;

private:
    mutable std::mutex mutex_;
    IRemainingFilesObserver* observer_ = nullptr;
    std::deque<RemainingFileRow> rows_;
    std::size_t ticked_count_ = 0;
};

}  // namespace harvexa
