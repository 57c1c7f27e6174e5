/*
 * Drives one large transfer through many broken connections and checks the resulting file, the
 * byte count and the number of requests. The script picks each break from a shared set of offsets,
 * guided by the Range header that the client sends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

// A server that breaks the connection at 50 random offsets of a 64 MiB file, closing or
// resetting it; every continuation starts where the client says it is.
TEST_F(TransferTest, A64MiBFileCutFiftyTimesArrivesByteForByte) {
    constexpr std::uint64_t kSize = 64ull << 20;
    constexpr std::uint64_t kSeed = 41;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    // The offsets are distinct and lie strictly inside the file, so each one can break a transfer
    // that starts before it.
    std::set<std::uint64_t> cuts;
    while (cuts.size() < 50) cuts.insert(std::uniform_int_distribution<std::uint64_t>(1, kSize - 1)(random));

    std::mutex mutex;
    server_.SetScript([&](const RecordedRequest& request) {
        ScriptedReply reply = RangedReply(kSize, kSeed);
        std::uint64_t start = 0;
        // Dropping the six characters of "bytes=" leaves "100-", which stoull reads as 100.
        if (const auto range = request.Header("Range")) start = std::stoull(range->substr(6));
        std::lock_guard lock(mutex);
        // Takes the first break beyond the start. With breaks at 100 and 250, the first answer
        // ends after 100 bytes and a continuation from 100 ends after 150. Erasing a used break
        // keeps it from striking again if a reset made the client resume a little earlier.
        const auto next = cuts.upper_bound(start);
        if (next != cuts.end()) {
            reply.cut_after = *next - start;
            reply.cut_mode = (*next % 2 == 0) ? CutMode::Close : CutMode::Reset;
            cuts.erase(next);
        }
        return reply;
    });
    RecordingSink sink(false);

    ASSERT_EQ(FetchOutcome::Done, transfer().Fetch(server_.Url("/big.bin"), local_path_, sink));

    EXPECT_TRUE(cuts.empty());
    // Fifty breaks make fifty unfinished answers, and one more request finishes the file.
    EXPECT_EQ(51u, server_.Requests().size());
    EXPECT_EQ(kSize, transfer().BytesSoFar());
    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, kSeed, kSize));
}

}  // namespace
}  // namespace harvexa::test
