/*
 * Checks which bytes a shared memory block shows to its holders: shared while someone holds it,
 * zero once everyone has left, and kept when it grows. A PeerProcess fills the block with one byte
 * value, and the test then opens the same name and searches with FirstByteNot for the first byte
 * that differs.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/kernel_objects/shared_memory.h"
#include "tests/kernel_objects/peer_process.h"

namespace harvexa::kobj {
namespace {

using test::PeerProcess;

// The first byte in [begin, end) of the block that is not `value`, or end.
std::size_t FirstByteNot(const SharedMemory& block, std::uint8_t value, std::size_t begin, std::size_t end) {
    // Nothing here checks the range, so `end` must not exceed the block's size. Returning a
    // position lets a failed check show where the first wrong byte is.
    const auto* bytes = static_cast<const std::uint8_t*>(block.Data());
    for (std::size_t i = begin; i < end; ++i) {
        if (bytes[i] != value) return i;
    }
    return end;
}

TEST(SharedMemory, HoldersSeeEachOthersBytes) {
    PeerProcess peer;
    ASSERT_EQ("created", peer.Ask("block LinksEx 4100"));
    ASSERT_EQ("ok", peer.Ask("fill 171"));
    SharedMemory block;
    ASSERT_TRUE(block.Open("LinksEx", 4100));
    EXPECT_FALSE(block.Created());
    ASSERT_EQ(4100u, block.Size());
    EXPECT_EQ(4100u, FirstByteNot(block, 171, 0, 4100));
}

TEST(SharedMemory, BlockCreatedAfterEveryHolderLeftIsZero) {
    struct Case { const char* label; bool kill; };
    const Case kCases[] = {{"holder exited", false}, {"holder killed", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        {
            PeerProcess peer;
            ASSERT_EQ("created", peer.Ask("block Fresh 6176"));
            ASSERT_EQ("ok", peer.Ask("fill 255"));
            // Both ways wait until the process is reaped, so no holder is left when the name is
            // opened below.
            if (c.kill) {
                peer.Kill();
            } else {
                peer.EndNormally();
            }
        }
        SharedMemory block;
        ASSERT_TRUE(block.Open("Fresh", 6176));
        EXPECT_TRUE(block.Created());
        // The old holder wrote 255 everywhere, so any byte left over from it would be found.
        EXPECT_EQ(6176u, FirstByteNot(block, 0, 0, 6176));
    }
}

TEST(SharedMemory, OpeningWithALargerSizeGrowsTheBlock) {
    PeerProcess peer;
    ASSERT_EQ("created", peer.Ask("block Grown 16"));
    ASSERT_EQ("ok", peer.Ask("fill 7"));
    SharedMemory block;
    ASSERT_TRUE(block.Open("Grown", 8192));
    EXPECT_FALSE(block.Created());
    // The peer filled only its 16 bytes. Bytes 0 to 15 must still be 7, and the added bytes 16 to
    // 8191 must be zero.
    EXPECT_EQ(16u, FirstByteNot(block, 7, 0, 16));
    EXPECT_EQ(8192u, FirstByteNot(block, 0, 16, 8192));
}

TEST(SharedMemory, ImpossibleBlocksAreRefused) {
    struct Case { const char* label; std::string name; std::size_t size; int error; };
    const Case kCases[] = {
        {"empty block", "Empty", 0, EINVAL},
        {"name too long for a file name", std::string(300, 'n'), 16, ENAMETOOLONG},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        SharedMemory block;
        // Cleared so that the value checked below comes from this Open and not from an earlier
        // call.
        errno = 0;
        EXPECT_FALSE(block.Open(c.name, c.size));
        EXPECT_EQ(c.error, errno);
        EXPECT_FALSE(block.IsOpen());
        EXPECT_EQ(nullptr, block.Data());
    }
}

}  // namespace
}  // namespace harvexa::kobj
