/*
 * Pins down the binary layout of the blocks that processes share, and the names of the objects
 * they share. Each block is filled through its fields, copied out as raw bytes and read back at
 * fixed offsets, so moving or resizing a field fails here before two programs disagree about it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "shared/channels/blocks.h"
#include "shared/channels/field_text.h"
#include "shared/channels/object_names.h"

namespace harvexa {
namespace {

// Copies the object's memory as it is, padding included, which is valid only for trivially
// copyable blocks.
template <typename Block>
std::vector<unsigned char> BytesOf(const Block& block) {
    std::vector<unsigned char> bytes(sizeof(Block));
    std::memcpy(bytes.data(), &block, sizeof(Block));
    return bytes;
}

// Puts the number together byte by byte, independent of the machine's own byte order: D4 C3 B2 A1
// gives 0xA1B2C3D4. The last byte is widened to unsigned because 0xA1 shifted by 24 does not fit
// an int.
std::uint32_t NumberAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | std::uint32_t{bytes[offset + 3]} << 24;
}

// Reads up to the first NUL, so the field must be terminated within the copied bytes.
std::string TextAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return reinterpret_cast<const char*>(bytes.data() + offset);
}

// What another process sees when it reads the mapped bytes at the documented offsets.
TEST(ChannelBlocks, FieldsLandAtTheirOffsetsLittleEndian) {
    AppendBlock entry{};
    entry.SenderPid = 0x01020304;
    CopyToField(entry.EntryUrl, "http://site/a.zip");
    CopyToField(entry.EntryPath, "/home/a/a.zip");
    CopyToField(entry.EntryReferer, "http://site/");
    entry.EntryUrlLength = 17;
    entry.EntryPathLength = 13;
    entry.CancelJob = 1;
    entry.EntrySize = 0xA1B2C3D4;
    const auto append = BytesOf(entry);
    EXPECT_EQ(0x01020304u, NumberAt(append, 0x0));
    // The lowest byte comes first, which shows the order without the help of NumberAt.
    EXPECT_EQ(0x04, append[0]);
    EXPECT_EQ("http://site/a.zip", TextAt(append, 0x4));
    // The texts are 0x800 bytes apart: 0x4, 0x804 and 0x1004, with the first length at 0x1804.
    EXPECT_EQ("/home/a/a.zip", TextAt(append, 0x804));
    EXPECT_EQ("http://site/", TextAt(append, 0x1004));
    EXPECT_EQ(17u, NumberAt(append, 0x1804));
    EXPECT_EQ(13u, NumberAt(append, 0x1808));
    EXPECT_EQ(1u, NumberAt(append, 0x1810));
    EXPECT_EQ(0xA1B2C3D4u, NumberAt(append, 0x1814));

    ProgressBlock report{};
    CopyToField(report.CounterLine, "Downloading file 1 of 3");
    CopyToField(report.CurrentLine, "...a.zip");
    CopyToField(report.StatusLine, "1.00 KB of 2.28 MB");
    report.Percent = kNoPercent;
    report.JobState = kJobRunning;
    const auto progress = BytesOf(report);
    EXPECT_EQ("Downloading file 1 of 3", TextAt(progress, 0x4));
    EXPECT_EQ("...a.zip", TextAt(progress, 0x104));
    EXPECT_EQ("1.00 KB of 2.28 MB", TextAt(progress, 0x204));
    EXPECT_EQ(0xFFFFFFFFu, NumberAt(progress, 0x304));
    EXPECT_EQ(17u, NumberAt(progress, 0x308));

    LinkHandoffBlock link{};
    link.Active = 1;
    CopyToField(link.LinkUrl, "http://site/b.zip");
    CopyToField(link.LinkReferer, "http://site/page.html");
    const auto handoff = BytesOf(link);
    EXPECT_EQ(1u, NumberAt(handoff, 0));
    EXPECT_EQ("http://site/b.zip", TextAt(handoff, 4));
    // The address before it takes 2048 bytes from offset 4, hence 2052.
    EXPECT_EQ("http://site/page.html", TextAt(handoff, 2052));

    CommandBlock command{7, 0, 1, 0};
    const auto commands = BytesOf(command);
    EXPECT_EQ(7u, NumberAt(commands, 0));
    EXPECT_EQ(0u, NumberAt(commands, 4));
    EXPECT_EQ(1u, NumberAt(commands, 8));
    EXPECT_EQ(0u, NumberAt(commands, 12));
}

TEST(ChannelNames, EveryObjectHasItsOwnName) {
    const std::string kNames[] = {
        kLinkHandoffBlockName, kLinkReadyEventName, kLinkTakenEventName, kAppendBlockName, kAppendMutexName,
        kEntryReadyEventName, kEntryTakenEventName, kProgressBlockName, kProgressEventName, kJobErrorEventName,
        kCommandBlockName, kCommandMutexName, kCommandEventName, kExportLinksEventName, kShowWindowEventName,
        kHideWindowEventName,
    };
    // The set compares texts, not pointers, and drops duplicates, so two objects sharing a name
    // would leave fewer than the 16 listed.
    EXPECT_EQ(std::size(kNames), std::set<std::string>(std::begin(kNames), std::end(kNames)).size());
}

}  // namespace
}  // namespace harvexa
