#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace harvexa {

// The picker's link list as the size query sees it: per row the URL, the referer, the tick
// box, the "Size" column text and the size kept for the download job. Called from the size
// query's thread; an implementation hands what it changes to the window's thread.
class ISizeQueryRows {
public:
    virtual ~ISizeQueryRows() = default;

    virtual std::size_t RowCount() = 0;
    virtual std::string RowUrl(std::size_t row) = 0;
    virtual std::string RowReferer(std::size_t row) = 0;

    // Sizes of `count` rows, all 0: the sizes array is made anew for each check.
    virtual void ResetRowSizes(std::size_t count) = 0;
    virtual void SetRowSize(std::size_t row, std::uint64_t size) = 0;
    virtual void SetRowSizeText(std::size_t row, std::string_view text) = 0;
    virtual void UntickRow(std::size_t row) = 0;
};

}  // namespace harvexa
