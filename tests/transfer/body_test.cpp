/*
 * Fetches bodies from a scripted server and compares the local file, the progress reports and the
 * recorded requests with what the script sent. A test sets the script, runs Fetch on the fixture's
 * current transfer and then reads local_path_, sink_ and server_. The cases cover batched writing,
 * unknown and zero lengths, bodies that break or stall and are continued, and a path that cannot
 * be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

// Gives 0 when stat fails, so a file that does not exist yet counts as empty and the first batch
// shows up as growth from 0.
std::uint64_t SizeOnDisk(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

TEST_F(TransferTest, ReadsAtMost1000BytesAndWritesBatchesOfJustOver20000) {
    constexpr std::uint64_t kSize = 100000;
    server_.SetScript(Always(GeneratedReply(kSize, 7)));
    std::vector<std::uint64_t> bytes_seen;
    std::vector<std::uint64_t> sizes_on_disk;
    sink_.on_update = [&](const ProgressUpdate&) {
        bytes_seen.push_back(transfer().BytesSoFar());
        // Keeps a size only when it differs from the last one, so each step between neighbours is
        // what was written between two updates.
        if (sizes_on_disk.empty() || sizes_on_disk.back() != SizeOnDisk(local_path_)) sizes_on_disk.push_back(SizeOnDisk(local_path_));
    };

    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));

    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 7, kSize));
    EXPECT_EQ("", transfer().StatusText());
    ASSERT_FALSE(bytes_seen.empty());
    std::uint64_t previous = 0;
    for (const std::uint64_t bytes : bytes_seen) {
        EXPECT_GT(bytes, previous);
        EXPECT_LE(bytes - previous, 1000u);
        previous = bytes;
    }
    // Each batch is written when it holds more than 20000 bytes; the file can be read while it grows.
    ASSERT_GE(sizes_on_disk.size(), 4u);
    // With full reads of 1000 a batch goes out at 21000 bytes, the first sum above 20000; one read
    // can overshoot by 1000 at most. The shorter remainder at the end must not be on disk before
    // the last update, or its step would break the lower bound.
    for (std::size_t i = 1; i < sizes_on_disk.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(sizes_on_disk[i] - sizes_on_disk[i - 1], 20000u);
        EXPECT_LE(sizes_on_disk[i] - sizes_on_disk[i - 1], 21000u);
    }
    EXPECT_EQ("", sink_.updates().front().current);
    // 100000 / 1024 is 97.656: sizes are cut off after their digits, not rounded.
    EXPECT_EQ("97.6 KB of 97.6 KB", sink_.last().status);
    EXPECT_EQ(100, sink_.last().percent);
}

TEST_F(TransferTest, ReportsTheShellSizesAndTruncatedPercent) {
    // Three reads of 1000 give three updates. 1000 of 3000 is 33.3 percent and 2000 is 66.7, shown
    // as 33 and 66; 3000 / 1024 is 2.929, shown as 2.92.
    ScriptedReply reply = TextReply(200, std::string(3000, 'x'));
    server_.SetScript(Always(reply));
    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));
    const auto& updates = sink_.updates();
    ASSERT_EQ(3u, updates.size());
    EXPECT_EQ("1000 bytes of 2.92 KB", updates[0].status);
    EXPECT_EQ(33, updates[0].percent);
    EXPECT_EQ("1.95 KB of 2.92 KB", updates[1].status);
    EXPECT_EQ(66, updates[1].percent);
    EXPECT_EQ(100, updates[2].percent);
}

TEST_F(TransferTest, WithoutContentLengthReadsToTheEndWithTotalSizeUnknown) {
    ScriptedReply reply = TextReply(200, std::string(2500, 'u'));
    reply.send_content_length = false;
    // With no length sent, only the closing of the connection tells the client where the body
    // ends.
    reply.close_connection = true;
    server_.SetScript(Always(reply));
    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));
    EXPECT_EQ(std::string(2500, 'u'), LocalFile());
    ASSERT_FALSE(sink_.updates().empty());
    for (const auto& update : sink_.updates()) {
        EXPECT_NE(std::string::npos, update.status.find(" (total size unknown)")) << update.status;
        EXPECT_EQ(0, update.percent);
    }
    EXPECT_EQ("2.44 KB (total size unknown)", sink_.last().status);
}

TEST_F(TransferTest, AZeroByteBodyCreatesNoFileAndLeavesAnExistingOne) {
    server_.SetScript(Always(TextReply(200, "")));
    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));
    EXPECT_FALSE(std::filesystem::exists(local_path_));

    // The second round shows that an empty body does not truncate a file that is already there.
    WriteLocalFile("kept");
    NewTransfer();
    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));
    EXPECT_EQ("kept", LocalFile());
}

TEST_F(TransferTest, ABodyCutAt3000Of5000IsContinuedFromThereByteForByte) {
    for (const CutMode mode : {CutMode::Close, CutMode::Reset}) {
        SCOPED_TRACE(mode == CutMode::Close ? "closed" : "reset");
        server_.SetScript(InTurn({CutReply(5000, 3, 3000, mode), RangedReply(5000, 3)}));
        // The server keeps its requests over both rounds, so they are counted from here. In the
        // second round the finished file of the first is still on disk, yet the first request must
        // carry no Range.
        const std::size_t before = server_.Requests().size();
        NewTransfer();

        ASSERT_EQ(FetchOutcome::Done, Fetch("/dir/a.zip"));

        EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 3, 5000));
        EXPECT_EQ(5000u, transfer().BytesSoFar());
        EXPECT_EQ(206u, transfer().StatusCode());
        const auto requests = server_.Requests();
        ASSERT_EQ(before + 2, requests.size());
        EXPECT_FALSE(requests[before].Header("Range"));
        EXPECT_EQ("bytes=3000-", requests[before + 1].Header("Range"));
        // Also pins the exact spelling of the line and its place as the second header line.
        EXPECT_EQ("Range: bytes=3000-", requests[before + 1].header_lines[1]);
        EXPECT_EQ("", transfer().StatusText());
    }
}

TEST_F(TransferTest, AStalledBodyIsContinuedWithARange) {
    // The second value is the stall limit: 300 ms of silence after byte 2000 breaks off the read
    // and leads to the ranged request.
    transfer().Session()->SetTimeouts({std::chrono::milliseconds(5000), std::chrono::milliseconds(300)});
    ScriptedReply first = GeneratedReply(5000, 4);
    first.stall_after = 2000;
    server_.SetScript(InTurn({first, RangedReply(5000, 4)}));

    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));

    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 4, 5000));
    EXPECT_EQ("bytes=2000-", server_.Requests().back().Header("Range"));
}

TEST_F(TransferTest, ABodyBrokenBeforeItsFirstByteIsFetchedAgainWhole) {
    server_.SetScript(InTurn({CutReply(5000, 5, 0), GeneratedReply(5000, 5)}));
    // No byte of the new body arrived, so there is nothing to continue: the length of this old
    // text must not become a range start.
    WriteLocalFile("old content that is to be replaced");

    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));

    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 5, 5000));
    EXPECT_FALSE(server_.Requests().back().Header("Range"));
}

TEST_F(TransferTest, ALocalFileThatCannotBeWrittenFailsWithTheFileMessage) {
    server_.SetScript(Always(TextReply(200, "data")));
    // The folder "missing" does not exist, so the file cannot be created although the server's
    // reply is fine.
    local_path_ = dir_.File("missing/a.zip");

    ASSERT_EQ(FetchOutcome::Failed, Fetch("/a.zip"));

    EXPECT_TRUE(transfer().HasLocalError());
    EXPECT_EQ(local_path_ + " contains an invalid path.", transfer().LocalErrorText());
    EXPECT_EQ(transfer().LocalErrorText(), transfer().StatusText());
    EXPECT_EQ(transfer().LocalErrorText(), transfer().FailureReason());
    ASSERT_FALSE(status_window_.shown.empty());
    EXPECT_EQ(transfer().StatusText(), status_window_.shown.back());
}

}  // namespace
}  // namespace harvexa::test
