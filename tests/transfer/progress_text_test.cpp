/*
 * Checks the progress line that ProgressText keeps between calls against one that Expected builds
 * from nothing. The first test walks byte counts across changes of unit with a single object, so a
 * line kept too long shows up as a difference. The second lowers the count, then changes the total
 * while the count stands still.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "main_program/engine/transfer/progress_text.h"
#include "platform/shell/byte_size.h"

namespace harvexa::test {
namespace {

constexpr std::uint64_t kMiB = 1 << 20;

std::string Expected(std::uint64_t bytes, std::uint64_t total) {
    // A total of 0 stands for an unknown size and gets words instead of a number.
    return StrFormatByteSizeA(bytes) + (total == 0 ? " (total size unknown)" : " of " + StrFormatByteSizeA(total));
}

// The line is built again only when the shown size changes; at every count it must read as
// if built afresh.
TEST(ProgressText, ReadsAsBuiltAfreshAtEveryCount) {
    struct Walk {
        const char* name;
        std::uint64_t total;
        std::uint64_t from;
        std::uint64_t to;
        std::uint64_t stride;
    };
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    const Walk kWalks[] = {
        {"bytes into KB, total unknown", 0, 0, 40000, 7},
        {"across 1000 KB into MB, read by read", 5 * kMiB, 1000 * 1024 - 40000, 1000 * 1024 + 40000, 1000},
        {"across 10 MB in odd strides", 0, 10 * kMiB - 30000, 10 * kMiB + 30000, 333},
        {"across 1000 MB into GB", 3ull << 30, 1000 * kMiB - 3000000, 1000 * kMiB + 3000000, 4099},
        {"beyond 4 GiB", 5000000000ull, 4999000000ull, 5000000000ull, 99991},
        {"up to the largest count", 0, kMost - 2000000, kMost, 997},
    };
    for (const Walk& walk : kWalks) {
        SCOPED_TRACE(walk.name);
        ProgressText text;
        text.SetTotal(walk.total);
        for (std::uint64_t bytes = walk.from;; bytes += walk.stride) {
            ASSERT_EQ(Expected(bytes, walk.total), text.For(bytes)) << bytes;
            // The distance left is compared before the stride is added, because adding first would
            // wrap around in the walk that ends at the largest count. The first walk stops at
            // 39998, since 40000 - 39998 = 2 is less than 7.
            if (walk.to - bytes < walk.stride) break;
        }
    }
}

TEST(ProgressText, ACountBelowTheLastAndANewTotalShowAtOnce) {
    ProgressText text;
    text.SetTotal(3 * kMiB);
    EXPECT_EQ("1.50 MB of 3.00 MB", text.For(kMiB + kMiB / 2));
    EXPECT_EQ("1000 bytes of 3.00 MB", text.For(1000));
    // The count stays at 1000 here, so a line kept by count alone would still show the old total.
    text.SetTotal(0);
    EXPECT_EQ("1000 bytes (total size unknown)", text.For(1000));
    text.SetTotal(2 * kMiB);
    EXPECT_EQ("1000 bytes of 2.00 MB", text.For(1000));
}

}  // namespace
}  // namespace harvexa::test
