/*
 * Keeps the picker's rows in memory for a size query and runs the query against them. Each access
 * to the table takes the mutex and hands back copies, so a test can look at the rows while a check
 * runs on another thread.
 */
#include "tests/size_query/size_query_fixture.h"

#include <chrono>
#include <cstdlib>

namespace harvexa::test {

std::size_t PickerRows::RowCount() {
    std::lock_guard lock(mutex_);
    return rows_.size();
}

std::string PickerRows::RowUrl(std::size_t row) {
    std::lock_guard lock(mutex_);
    return rows_.at(row).url;
}

std::string PickerRows::RowReferer(std::size_t row) {
    std::lock_guard lock(mutex_);
    return rows_.at(row).referer;
}

void PickerRows::ResetRowSizes(std::size_t count) {
    std::lock_guard lock(mutex_);
    // This sets the number of sizes. SetRowSize uses at(), so setting a size before the first
    // reset, or past the count given here, throws.
    sizes_.assign(count, 0);
    ++resets_;
}

void PickerRows::SetRowSize(std::size_t row, std::uint64_t size) {
    std::lock_guard lock(mutex_);
    sizes_.at(row) = size;
}

void PickerRows::SetRowSizeText(std::size_t row, std::string_view text) {
    {
        std::lock_guard lock(mutex_);
        rows_.at(row).size_text = text;
    }
    // Called after the lock is released. The mutex is not recursive, so a callback that reads the
    // rows would otherwise block on its own thread.
    if (on_text) on_text(row, text);
}

void PickerRows::UntickRow(std::size_t row) {
    std::lock_guard lock(mutex_);
    rows_.at(row).ticked = false;
}

PickerRow PickerRows::Row(std::size_t row) const {
    std::lock_guard lock(mutex_);
    return rows_.at(row);
}

std::vector<std::uint64_t> PickerRows::Sizes() const {
    std::lock_guard lock(mutex_);
    return sizes_;
}

int PickerRows::Resets() const {
    std::lock_guard lock(mutex_);
    return resets_;
}

void SizeQueryTest::SetUp() {
    // The machine's proxy settings must not reach the test's own servers.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        // The change holds for the whole process, not just for this test.
        unsetenv(name);
    }
}

void SizeQueryTest::Check(PickerRows& rows) {
    CSizeQuery query(rows, credentials_, certificates_);
    query.SetTimeouts({std::chrono::milliseconds(5000), std::chrono::milliseconds(5000)});
    query.Run();
}

}  // namespace harvexa::test
