#pragma once

// Unix stream sockets named in the per-user object folder, so that a process can announce a
// service that other processes of the same user (and namespace) find without a server of
// their own: "<folder>/[<namespace>.]<name>.<instance>.socket". See docs/page-grab.md.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel_objects/file_descriptor.h"

namespace harvexa::kobj {

// Binds and listens on the socket of `name` and `instance` (a stale one of that name is
// replaced). An invalid descriptor with errno set on failure.
FileDescriptor ListenNamedSocket(std::string_view name, std::string_view instance);
void RemoveNamedSocket(std::string_view name, std::string_view instance);

// The paths of every socket announced under `name` in the current namespace.
std::vector<std::string> NamedSockets(std::string_view name);

// Connects to one of them; an invalid descriptor when nobody listens there any more (such a
// socket, left by a process that died, is removed).
FileDescriptor ConnectNamedSocket(const std::string& path);

// Accepts a connection, refusing peers of another user.
FileDescriptor AcceptSameUser(int listening_fd);

// One line of text (without its "\n"), waiting at most `wait` in all; nothing when the peer
// ended, broke off or was too slow.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds wait);
// Writes `text` and a "\n"; false when the peer has gone.
bool WriteLine(int fd, std::string_view text);

}  // namespace harvexa::kobj
