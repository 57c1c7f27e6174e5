/*
 * Announces services as Unix stream sockets in the per-user object folder and passes single lines
 * of text over them. A server listens and accepts; a client lists the paths under a name, connects
 * to one and uses the same ReadLine and WriteLine. The listening and the listing side build file
 * names through Prefix, so they meet only when both see the same HARVEXA_OBJECT_NAMESPACE.
 */
#include "platform/kernel_objects/named_socket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/kernel_objects/object_files.h"

namespace harvexa::kobj {
namespace {

constexpr std::string_view kSuffix = ".socket";

// The closing dot keeps longer names out of a listing: "grab" gives "grab.", which does not match
// a file starting with "grabber.". A dot inside a name is escaped to %2E.
std::string Prefix(std::string_view name)
{
    std::string prefix;
    if (const char* ns = std::getenv("HARVEXA_OBJECT_NAMESPACE"); ns != nullptr && *ns != '\0') {
        prefix = EscapeForFileName(ns) + ".";
    }
    return prefix + EscapeForFileName(name) + ".";
}

std::string SocketPath(std::string_view name, std::string_view instance)
{
    return ObjectDirectoryPath() + "/" + Prefix(name) + EscapeForFileName(instance) + std::string(kSuffix);
}

// False (errno ENAMETOOLONG) when the path does not fit a socket address.
bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path that fills sun_path exactly is refused too, because the zeroed array must keep a
    // final NUL: with 108 bytes on Linux, 107 characters fit.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

}  // namespace

FileDescriptor ListenNamedSocket(std::string_view name, std::string_view instance)
{
    // Opened for its side effects: the folder exists and has passed the owner and mode checks
    // before bind uses the path.
    FileDescriptor folder(OpenObjectDirectory());
    if (!folder) {
        return {};
    }
    const std::string path = SocketPath(name, instance);
    sockaddr_un address;
    if (!FillAddress(path, address)) {
        return {};
    }
    FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        return {};
    }
    // bind fails while the name exists, even if its listener is dead. A live listener loses its
    // name here as well, so services running side by side need different instances.
    unlink(path.c_str());
    if (bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd.get(), 8) != 0) {
        return {};
    }
    return fd;
}

void RemoveNamedSocket(std::string_view name, std::string_view instance)
{
    unlink(SocketPath(name, instance).c_str());
}

std::vector<std::string> NamedSockets(std::string_view name)
{
    std::vector<std::string> paths;
    const std::string folder = ObjectDirectoryPath();
    DIR* dir = opendir(folder.c_str());
    // A folder that does not exist yet simply means that nothing is announced.
    if (dir == nullptr) {
        return paths;
    }
    const std::string prefix = Prefix(name);
    while (const dirent* entry = readdir(dir)) {
        const std::string_view file = entry->d_name;
        // The folder also holds the files of events, mutexes and memory blocks; the suffix leaves
        // them out.
        if (file.starts_with(prefix) && file.ends_with(kSuffix)) {
            paths.push_back(folder + "/" + std::string(file));
        }
    }
    closedir(dir);
    return paths;
}

FileDescriptor ConnectNamedSocket(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, address)) {
        return {};
    }
    FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        return {};
    }
    if (connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The file exists but no socket listens behind it. Other errors leave the file in place,
        // since they do not prove that.
        if (errno == ECONNREFUSED) {
            // Left by a process that died without taking it away.
            unlink(path.c_str());
        }
        return {};
    }
    return fd;
}

FileDescriptor AcceptSameUser(int listening_fd)
{
    FileDescriptor fd(accept4(listening_fd, nullptr, nullptr, SOCK_CLOEXEC));
    if (!fd) {
        return {};
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies these credentials, not the data the peer sends. On refusal the
    // descriptor's destructor closes the connection.
    if (getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
        return {};
    }
    return fd;
}

std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds wait)
{
    // Fixed once, so that a peer sending in small pieces cannot restart the wait: with 1000 ms and
    // pieces at 400 and 800 ms, the third poll gets about 200 ms.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::string line;
    char buffer[65536];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const auto remaining = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        // poll takes a negative timeout as no limit, so used-up time has to be caught before the
        // call.
        if (remaining <= 0 || poll(&ready, 1, remaining) <= 0) {
            return std::nullopt;
        }
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // At end of stream a line without its "\n" is dropped, not returned in part.
        if (got <= 0) {
            return std::nullopt;
        }
        // One line each way per connection: nothing follows it.
        const std::string_view chunk(buffer, static_cast<std::size_t>(got));
        if (const std::size_t end = chunk.find('\n'); end != std::string_view::npos) {
            line.append(chunk.substr(0, end));
            return line;
        }
        line.append(chunk);
    }
}

bool WriteLine(int fd, std::string_view text)
{
    std::string message(text);
    message.push_back('\n');
    std::string_view rest = message;
    while (!rest.empty()) {
        // send may take only part of the message, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return; SIGPIPE would by default end the process.
        const ssize_t written = send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace harvexa::kobj
