/*
 * Stores the picker's rows and gathers changes from both threads into one span. Ticks and sizes
 * are atomics, while the size texts and the pending span each have their own mutex. A change
 * widens the span and wakes the window once; taking the span arms the next wake-up.
 */
#include "main_program/picker/link_rows.h"

#include <algorithm>
#include <utility>

namespace harvexa {

void LinkRows::SetChangeNotifier(std::function<void()> notifier)
{
    std::lock_guard lock(changes_mutex_);
    notifier_ = std::move(notifier);
}

std::size_t LinkRows::Append(std::string url, std::string referer, int icon, bool ticked)
{
    Row& row = rows_.emplace_back(std::move(url), std::move(referer), icon, ticked);
    // The set holds a view of the text, so it must view the row's own string, not the moved-from
    // parameter.
    known_urls_.insert(row.url);
    return rows_.size() - 1;
}

std::string LinkRows::SizeText(std::size_t row) const
{
    std::lock_guard lock(texts_mutex_);
    return rows_[row].size_text;
}

void LinkRows::SetTicked(std::size_t row, bool ticked)
{
    rows_[row].ticked.store(ticked, std::memory_order_relaxed);
    MarkChanged(row, row);
}

void LinkRows::SetAllTicked(bool ticked)
{
    for (Row& row : rows_) {
        row.ticked.store(ticked, std::memory_order_relaxed);
    }
    if (!rows_.empty()) {
        MarkChanged(0, rows_.size() - 1);
    }
}

std::optional<LinkRows::ChangedRange> LinkRows::TakeChangedRange()
{
    std::lock_guard lock(changes_mutex_);
    // Cleared under the same lock that empties the span, so a change made just afterwards is
    // announced again.
    announced_ = false;
    return std::exchange(changed_, std::nullopt);
}

void LinkRows::ResetRowSizes(std::size_t count)
{
    const std::size_t reset = std::min(count, rows_.size());
    for (std::size_t i = 0; i < reset; ++i) {
        rows_[i].size.store(0, std::memory_order_relaxed);
    }
}

void LinkRows::SetRowSize(std::size_t row, std::uint64_t size)
{
    rows_[row].size.store(size, std::memory_order_relaxed);
}

void LinkRows::SetRowSizeText(std::size_t row, std::string_view text)
{
    {
        std::lock_guard lock(texts_mutex_);
        rows_[row].size_text = text;
    }
    MarkChanged(row, row);
}

void LinkRows::UntickRow(std::size_t row)
{
    SetTicked(row, false);
}

void LinkRows::MarkChanged(std::size_t first, std::size_t last)
{
    std::function<void()> notify;
    {
        std::lock_guard lock(changes_mutex_);
        if (changed_) {
            // Changes to rows 2 and 9 give the span 2 to 9, which also covers unchanged rows
            // between them.
            changed_->first = std::min(changed_->first, first);
            changed_->last = std::max(changed_->last, last);
        } else {
            changed_ = ChangedRange{first, last};
        }
        if (!announced_ && notifier_) {
            announced_ = true;
            notify = notifier_;
        }
    }
    // Called after the lock is released, so a notifier that calls TakeChangedRange() does not
    // deadlock.
    if (notify) {
        notify();
    }
}

}  // namespace harvexa
