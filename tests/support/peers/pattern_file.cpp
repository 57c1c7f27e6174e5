/*
 * Produces bytes that depend on nothing but their offset, and uses them to write files and to
 * check them. Each 8-byte word is a hash of its own index, so a range can start anywhere without
 * computing what precedes it. FillPattern serves the string, the writer and the checker alike, the
 * latter two one chunk at a time.
 */
#include "tests/support/peers/pattern_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace harvexa::test {

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

// splitmix64 of the index of the 8-byte word the offset falls in.
std::uint64_t PatternWord(std::uint64_t word_index) {
    std::uint64_t z = word_index + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

std::uint8_t PatternByte(std::uint64_t offset) {
    // Offset 10 lies in word 1 at byte 2, so that word is shifted right by 16 bits.
    return static_cast<std::uint8_t>(PatternWord(offset / 8) >> (8 * (offset % 8)));
}

namespace {

// Byte k of a word is its k-th least significant byte, so whole words are stored as they are.
static_assert(std::endian::native == std::endian::little);

// Single bytes lead up to the next multiple of 8, whole words follow, and single bytes finish.
// Offset 5 with count 20 gives bytes 5 to 7, the words at 8 and 16, then byte 24.
void FillPattern(std::uint64_t offset, char* out, std::size_t count) {
    std::size_t i = 0;
    for (; i < count && (offset + i) % 8 != 0; ++i) out[i] = static_cast<char>(PatternByte(offset + i));
    for (; i + 8 <= count; i += 8) {
        const std::uint64_t word = PatternWord((offset + i) / 8);
        // out + i need not be aligned for a 64-bit store, which memcpy allows for.
        std::memcpy(out + i, &word, 8);
    }
    for (; i < count; ++i) out[i] = static_cast<char>(PatternByte(offset + i));
}

}  // namespace

std::string PatternBytes(std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    FillPattern(offset, bytes.data(), count);
    return bytes;
}

void WritePatternFile(const std::filesystem::path& path, std::uint64_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path.string());
    std::vector<char> chunk(kChunkSize);
    for (std::uint64_t written = 0; written < size;) {
        // The minimum is taken in 64 bits, so narrowing to size_t comes after the value is at most
        // one chunk.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, size - written));
        FillPattern(written, chunk.data(), count);
        out.write(chunk.data(), static_cast<std::streamsize>(count));
        written += count;
    }
    // Closing flushes the buffer, so a late write error shows in the check below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

testing::AssertionResult FileHoldsPattern(const std::filesystem::path& path, std::uint64_t size) {
    std::error_code error;
    const auto actual_size = std::filesystem::file_size(path, error);
    if (error) return testing::AssertionFailure() << path << ": " << error.message();
    // The loop below reads just size bytes; this comparison is what catches extra bytes at the
    // end.
    if (actual_size != size)
        return testing::AssertionFailure() << path << " has " << actual_size << " bytes, expected " << size;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> actual(kChunkSize);
    std::vector<char> expected(kChunkSize);
    for (std::uint64_t checked = 0; checked < size;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, size - checked));
        if (!in.read(actual.data(), static_cast<std::streamsize>(count)))
            return testing::AssertionFailure() << path << ": read failed at offset " << checked;
        FillPattern(checked, expected.data(), count);
        if (std::memcmp(actual.data(), expected.data(), count) != 0) {
            // The index within the chunk is added to the chunk's start: index 5 in the second
            // chunk reports offset 1048581.
            const auto differs = std::mismatch(actual.begin(), actual.begin() + count, expected.begin()).first;
            return testing::AssertionFailure()
                   << path << " differs from the pattern at offset " << checked + (differs - actual.begin());
        }
        checked += count;
    }
    return testing::AssertionSuccess();
}

}  // namespace harvexa::test
