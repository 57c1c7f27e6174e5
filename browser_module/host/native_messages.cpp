/*
 * Reads and writes length-prefixed messages on file descriptors. ReadMessage takes the prefix,
 * checks it, then takes the body, and reports through the status how far it got; MessageWriter
 * sends prefix and body as one block under a lock.
 */
#include "browser_module/host/native_messages.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/shell/write_all.h"

namespace harvexa::host {
namespace {

// Reads until `size` bytes are in or the input ends; the count read.
std::size_t ReadFully(int fd, char* data, std::size_t size) {
    // A pipe may deliver fewer bytes than asked, hence the loop. An interrupted read is retried,
    // while other errors end it just as the end of input does.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return done;
}

}  // namespace

ReadResult ReadMessage(int fd) {
    ReadResult result;
    char prefix[sizeof(std::uint32_t)];
    const std::size_t got = ReadFully(fd, prefix, sizeof prefix);
    if (got == 0) return result;
    if (got < sizeof prefix) {
        result.status = ReadStatus::Truncated;
        return result;
    }
    std::memcpy(&result.declared_length, prefix, sizeof prefix);
    // Checked before the resize, so an oversized prefix causes no huge allocation.
    if (result.declared_length > kMaxRequestBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    result.body.resize(result.declared_length);
    const std::size_t body_got = ReadFully(fd, result.body.data(), result.body.size());
    if (body_got < result.body.size()) {
        // The body keeps only what arrived: with 10 bytes declared and 4 received, it is 4 long
        // and declared_length stays 10.
        result.body.resize(body_got);
        result.status = ReadStatus::Truncated;
        return result;
    }
    result.status = ReadStatus::Message;
    return result;
}

bool MessageWriter::Write(std::string_view body) {
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string framed(sizeof length, '\0');
    std::memcpy(framed.data(), &length, sizeof length);
    framed.append(body);
    std::lock_guard lock(mutex_);
    return WriteAll(fd_, framed) == 0;
}

}  // namespace harvexa::host
