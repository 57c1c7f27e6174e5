/*
 * Checks that totals, offsets and range starts beyond 32 bits keep their full value, without
 * moving gigabytes. One test declares a length that is never sent, the other gives a sparse file
 * its size alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

constexpr std::uint64_t kBeyond4GiB = 5000000000ull;

TEST_F(TransferTest, AContentLengthBeyond4GiBIsTheTotal) {
    ScriptedReply reply = GeneratedReply(3000, 31);
    reply.declared_length = kBeyond4GiB;
    // The server goes silent after the real 3000 bytes; the abort from the first update ends the
    // fetch.
    reply.stall_after = 3000;
    server_.SetScript(Always(reply));
    sink_.on_update = [&](const ProgressUpdate&) { control_.RequestAbort(); };

    ASSERT_EQ(FetchOutcome::Aborted, Fetch("/big.iso"));

    EXPECT_EQ(kBeyond4GiB, transfer().TotalSize());
    ASSERT_FALSE(sink_.updates().empty());
    // 5000000000 / 1024³ is 4.656, cut to 4.65. A total held in 32 bits would wrap to 705032704,
    // about 672 MB.
    EXPECT_EQ("1000 bytes of 4.65 GB", sink_.updates().front().status);
    EXPECT_EQ(0, sink_.updates().front().percent);
}

TEST_F(TransferTest, AFileBeyond4GiBIsResumedFromItsFullLength) {
    {
        std::ofstream create(local_path_, std::ios::binary);
    }
    std::filesystem::resize_file(local_path_, kBeyond4GiB);  // sparse: nothing is written
    const std::string tail = GeneratedBytes(32, 0, 100);
    ScriptedReply reply = TextReply(206, tail);
    // Both ends are inclusive: 5000000000 to 5000000099 is 100 bytes, so the file ends at
    // 5000000100.
    reply.headers.emplace_back("Content-Range", "bytes 5000000000-5000000099/5000000100");
    server_.SetScript(Always(reply));
    transfer().SetResume();

    ASSERT_EQ(FetchOutcome::Done, Fetch("/big.iso"));

    EXPECT_EQ("Range: bytes=5000000000-", server_.Requests().back().header_lines[1]);
    EXPECT_EQ(5000000100ull, transfer().BytesSoFar());
    EXPECT_EQ(5000000100ull, transfer().TotalSize());
    EXPECT_EQ(5000000100ull, std::filesystem::file_size(local_path_));
    std::ifstream file(local_path_, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(kBeyond4GiB));
    std::string appended(100, '\0');
    file.read(appended.data(), 100);
    EXPECT_EQ(tail, appended);
    EXPECT_EQ("4.65 GB of 4.65 GB", sink_.last().status);
}

}  // namespace
}  // namespace harvexa::test
