#pragma once

// Native messaging framing: every message is a 4-byte length in the machine's byte order
// followed by that many bytes of UTF-8 JSON.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace harvexa::host {

// The browser refuses a message from the host longer than this.
inline constexpr std::size_t kMaxAnswerBytes = 1024 * 1024;
// The host refuses a request longer than this: the length prefix cannot be trusted beyond it.
inline constexpr std::size_t kMaxRequestBytes = 256 * 1024 * 1024;

enum class ReadStatus {
    Message,    // `body` holds one whole message
    End,        // the input ended between messages
    Truncated,  // the input ended inside a message (a length prefix larger than the data, or
                // inside the prefix itself: then declared_length is 0)
    TooLarge,   // the length prefix is above kMaxRequestBytes; nothing after it was read
};

struct ReadResult {
    ReadStatus status = ReadStatus::End;
    std::string body;
    std::uint32_t declared_length = 0;
};

ReadResult ReadMessage(int fd);

// Writes whole messages; callers on several threads never interleave their bytes.
class MessageWriter {
public:
    explicit MessageWriter(int fd) : fd_(fd) {}

    // False when the other end has gone (the caller then stops).
    bool Write(std::string_view body);

private:
    int fd_;
    std::mutex mutex_;
};

}  // namespace harvexa::host
