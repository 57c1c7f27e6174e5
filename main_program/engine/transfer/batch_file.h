#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace harvexa {

// How a batch opens the local file. The file is opened, written and closed for every batch,
// so it is never held open between batches and other programs can read it while it grows.
enum class BatchOpen {
    CreateOrTruncate,  // the first batch of a fresh file
    AppendExisting,    // later batches of a fresh file: the file must still be there
    AppendOrCreate,    // continuation and resume
};

// Writes the whole batch at the end of the file. On failure, the platform's file message
// (at most 255 bytes).
std::optional<std::string> WriteBatch(const std::string& path, BatchOpen how, const char* data, std::size_t size);

// The length of the file to be resumed, creating it empty when it is missing and leaving
// it as it is otherwise. On failure, the platform's file message.
struct ResumeLength {
    std::uint64_t length = 0;
    std::optional<std::string> error;
};
ResumeLength LengthForResume(const std::string& path);

}  // namespace harvexa
