/*
 * Produces a repeatable byte stream from a seed, in which any range can be computed from its
 * offset alone, without the bytes before it. That lets a large body be made or checked piece by
 * piece, and ranges filled separately fit together.
 */
#include "tests/support/http_server/generated_body.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <vector>

namespace harvexa::test {
namespace {

// Each step can be undone, so different inputs give different outputs; the arithmetic wraps at 64
// bits by design.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

}  // namespace

void FillGeneratedBytes(std::uint64_t seed, std::uint64_t offset, char* out, std::size_t count) {
    const std::uint64_t key = Mix(seed);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t position = offset + done;
        const std::uint64_t word = Mix(key ^ (position / 8));
        unsigned char bytes[8];
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes, &word, 8);
        } else {
            // Lowest byte first, matching the little-endian copy, so a seed gives the same stream
            // on every host.
            for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(word >> (8 * i));
        }
        const std::size_t in_word = position % 8;
        // For offset 13 and count 10, the first round takes 3 bytes from index 5 of word 1, the
        // second 7 bytes of word 2.
        const std::size_t take = std::min<std::size_t>(8 - in_word, count - done);
        if (take == 8) {
            std::memcpy(out + done, bytes, 8);
        } else {
            std::memcpy(out + done, bytes + in_word, take);
        }
        done += take;
    }
}

std::string GeneratedBytes(std::uint64_t seed, std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    FillGeneratedBytes(seed, offset, bytes.data(), count);
    return bytes;
}

bool FileHoldsGeneratedBytes(const std::string& path, std::uint64_t seed, std::uint64_t size) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    constexpr std::size_t kBlock = 1 << 20;
    std::vector<char> actual(kBlock), expected(kBlock);
    std::uint64_t offset = 0;
    while (offset < size) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size - offset));
        if (!file.read(actual.data(), static_cast<std::streamsize>(count))) return false;
        FillGeneratedBytes(seed, offset, expected.data(), count);
        if (std::memcmp(actual.data(), expected.data(), count) != 0) return false;
        offset += count;
    }
    // A file longer than `size` fails here, a shorter one at the read above.
    return file.peek() == std::char_traits<char>::eof();
}

}  // namespace harvexa::test
