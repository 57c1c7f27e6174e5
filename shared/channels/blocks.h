#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Layouts of the shared memory blocks. Numbers are unsigned 32-bit little-endian; texts
// are UTF-8, NUL-terminated inside their field (see field_text.h). The layouts are fixed
// by the other processes that read them: never reorder or resize a field.

namespace harvexa {

inline constexpr std::size_t kLinkFieldSize = 2048;
inline constexpr std::size_t kEntryFieldSize = 2048;
inline constexpr std::size_t kReportLineSize = 256;

struct __attribute__((packed)) LinkHandoffBlock {
    std::uint32_t Active;               // 1 while a hand-off runs
    char LinkUrl[kLinkFieldSize];
    char LinkReferer[kLinkFieldSize];
};

struct __attribute__((packed)) AppendBlock {
    std::uint32_t SenderPid;
    char EntryUrl[kEntryFieldSize];
    char EntryPath[kEntryFieldSize];
    char EntryReferer[kEntryFieldSize];  // may be empty
    std::uint32_t EntryUrlLength;        // written, never read
    std::uint32_t EntryPathLength;       // written, never read
    std::uint32_t Reserved1;
    std::uint32_t CancelJob;             // non-zero: an abort command instead of an entry
    std::uint32_t EntrySize;             // 0 when the size is not known
    std::uint8_t Reserved2[8];
};

inline constexpr std::uint32_t kNoPercent = 0xFFFFFFFF;  // paused, or an entry was just appended
inline constexpr std::uint32_t kJobRunning = 17;         // JobState while a job runs; 0 after its final report

struct __attribute__((packed)) ProgressBlock {
    std::uint32_t WriterPid;  // the last process that wrote (the job) or read (a side bar) the block
    char CounterLine[kReportLineSize];
    char CurrentLine[kReportLineSize];
    char StatusLine[kReportLineSize];
    std::uint32_t Percent;    // 0 to 100, or kNoPercent
    std::uint32_t JobState;
};

struct __attribute__((packed)) CommandBlock {
    std::uint32_t SenderPid;  // not read
    std::uint32_t AbortFlag;
    std::uint32_t SkipFlag;
    std::uint32_t PauseFlag;  // the pause state the side bars toggle; kept between commands
};

static_assert(sizeof(LinkHandoffBlock) == 4100);
static_assert(offsetof(LinkHandoffBlock, Active) == 0);
static_assert(offsetof(LinkHandoffBlock, LinkUrl) == 4);
static_assert(offsetof(LinkHandoffBlock, LinkReferer) == 2052);

static_assert(sizeof(AppendBlock) == 6176);
static_assert(offsetof(AppendBlock, SenderPid) == 0x0);
static_assert(offsetof(AppendBlock, EntryUrl) == 0x4);
static_assert(offsetof(AppendBlock, EntryPath) == 0x804);
static_assert(offsetof(AppendBlock, EntryReferer) == 0x1004);
static_assert(offsetof(AppendBlock, EntryUrlLength) == 0x1804);
static_assert(offsetof(AppendBlock, EntryPathLength) == 0x1808);
static_assert(offsetof(AppendBlock, Reserved1) == 0x180C);
static_assert(offsetof(AppendBlock, CancelJob) == 0x1810);
static_assert(offsetof(AppendBlock, EntrySize) == 0x1814);
static_assert(offsetof(AppendBlock, Reserved2) == 0x1818);

static_assert(sizeof(ProgressBlock) == 780);
static_assert(offsetof(ProgressBlock, WriterPid) == 0x0);
static_assert(offsetof(ProgressBlock, CounterLine) == 0x4);
static_assert(offsetof(ProgressBlock, CurrentLine) == 0x104);
static_assert(offsetof(ProgressBlock, StatusLine) == 0x204);
static_assert(offsetof(ProgressBlock, Percent) == 0x304);
static_assert(offsetof(ProgressBlock, JobState) == 0x308);

static_assert(sizeof(CommandBlock) == 16);
static_assert(offsetof(CommandBlock, SenderPid) == 0);
static_assert(offsetof(CommandBlock, AbortFlag) == 4);
static_assert(offsetof(CommandBlock, SkipFlag) == 8);
static_assert(offsetof(CommandBlock, PauseFlag) == 12);

// The blocks are copied byte for byte between processes that map them.
static_assert(std::is_trivially_copyable_v<LinkHandoffBlock> && std::is_standard_layout_v<LinkHandoffBlock>);
static_assert(std::is_trivially_copyable_v<AppendBlock> && std::is_standard_layout_v<AppendBlock>);
static_assert(std::is_trivially_copyable_v<ProgressBlock> && std::is_standard_layout_v<ProgressBlock>);
static_assert(std::is_trivially_copyable_v<CommandBlock> && std::is_standard_layout_v<CommandBlock>);

// The byte layout above is the little-endian one of the processes that share it.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

}  // namespace harvexa
