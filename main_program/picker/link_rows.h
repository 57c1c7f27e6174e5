#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "main_program/engine/size_query/size_query_rows.h"

namespace harvexa {

inline constexpr const char* kPleaseWaitText = "Please wait...";

// The picker's link rows: URL, referer, file-type icon, tick box, "Size" text and size.
// Rows are appended only while the picker initialises, on its thread, before the size query
// starts; from then on the size query's thread writes sizes, texts and unticks while the
// window's thread reads and ticks. Each change is announced once through the notifier until
// the window takes the changed range, so a burst of changes costs one wake-up.
class LinkRows final : public ISizeQueryRows {
public:
    struct ChangedRange {
        std::size_t first = 0;
        std::size_t last = 0;
    };

    // Called on the changing thread, at most once until TakeChangedRange(); must not block.
    void SetChangeNotifier(std::function<void()> notifier);

    bool Contains(std::string_view url) const { return known_urls_.contains(url); }
    // A ticked or unticked row with "Please wait..." and no size; its index.
    std::size_t Append(std::string url, std::string referer, int icon, bool ticked);

    std::size_t Count() const { return rows_.size(); }
    const std::string& Url(std::size_t row) const { return rows_[row].url; }
    const std::string& Referer(std::size_t row) const { return rows_[row].referer; }
    int Icon(std::size_t row) const { return rows_[row].icon; }
    std::uint64_t Size(std::size_t row) const { return rows_[row].size.load(std::memory_order_relaxed); }
    std::string SizeText(std::size_t row) const;

    bool Ticked(std::size_t row) const { return rows_[row].ticked.load(std::memory_order_relaxed); }
    void SetTicked(std::size_t row, bool ticked);
    void SetAllTicked(bool ticked);

    // The rows changed since the last call, as one span; nothing when none changed.
    std::optional<ChangedRange> TakeChangedRange();

    std::size_t RowCount() override { return Count(); }
    std::string RowUrl(std::size_t row) override { return Url(row); }
    std::string RowReferer(std::size_t row) override { return Referer(row); }
    void ResetRowSizes(std::size_t count) override;
    void SetRowSize(std::size_t row, std::uint64_t size) override;
    void SetRowSizeText(std::size_t row, std::string_view text) override;
    void UntickRow(std::size_t row) override;

private:
    struct Row {
        Row(std::string u, std::string r, int i, bool t)
            : url(std::move(u)), referer(std::move(r)), icon(i), ticked(t) {}
        const std::string url;
        const std::string referer;
        const int icon;
        std::atomic<bool> ticked;
        std::atomic<std::uint64_t> size{0};
        std::string size_text = kPleaseWaitText;  // under texts_mutex_
    };

    void MarkChanged(std::size_t first, std::size_t last);

    // A deque never moves its elements, so the set can refer to the rows' URLs.
    std::deque<Row> rows_;
    std::unordered_set<std::string_view> known_urls_;

    mutable std::mutex texts_mutex_;
    std::mutex changes_mutex_;
    std::optional<ChangedRange> changed_;
    bool announced_ = false;
    std::function<void()> notifier_;
};

}  // namespace harvexa
