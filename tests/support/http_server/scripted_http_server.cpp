/*
 * Serves scripted answers over real loopback sockets. One thread runs AcceptConnections and gives
 * each registered connection a thread of its own, where Serve reads request heads, records them,
 * runs the script and hands the result to Answer, which writes the head and leaves the body to
 * SendBody. A false result from the sending methods travels back to Serve, which then ends the
 * connection through Forget. mutex_ guards the script, the recorded requests, the open sockets and
 * the connection threads; the destructor sets stopping_ under it, wakes whatever is blocked and
 * joins the threads before closing the listening socket.
 */
#include "tests/support/http_server/scripted_http_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "shared/text/ascii_text.h"
#include "tests/support/http_server/generated_body.h"

namespace harvexa::test {
namespace {

// Generated bodies are produced in pieces of at most this size, so a very large one is never held
// in memory whole.
constexpr std::size_t kSendBlock = 256 * 1024;
constexpr std::size_t kLargestRequestHead = 64 * 1024;

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 206: return "Partial Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 407: return "Proxy Authentication Required";
        case 416: return "Range Not Satisfiable";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Turns three bytes into four characters of six bits each, so "a:b" becomes "YTpi". A remainder of
// one or two bytes is padded with '=' to a full group of four.
std::string Base64(std::string_view text) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        // The casts matter where char is signed: a byte above 0x7F would otherwise widen to a
        // negative number and set bits belonging to its neighbours.
        const unsigned v = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8) |
                           static_cast<unsigned char>(text[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte is left: its 8 bits fill two characters, the second padded with zero bits, so "M"
    // becomes "TQ==".
    if (i + 1 == text.size()) {
        const unsigned v = static_cast<unsigned char>(text[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == text.size()) {
        // Two bytes are left: 16 bits need three characters, so "Ma" becomes "TWE=".
        const unsigned v = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Both ends are inclusive offsets into the body; an empty last means up to the end.
struct ByteRange {
    std::uint64_t first = 0;
    std::optional<std::uint64_t> last;
};

// "bytes=100-199" gives first 100 and last 199, "bytes=100-" leaves last empty. A suffix range
// such as "bytes=-500" has no digits before the dash and yields nothing, which Answer treats like
// a request without a Range.
std::optional<ByteRange> ParseRange(std::string_view value) {
    if (!value.starts_with("bytes=")) return std::nullopt;
    value.remove_prefix(6);
    ByteRange range;
    std::size_t i = 0;
    bool digits = false;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
        range.first = range.first * 10 + static_cast<std::uint64_t>(value[i++] - '0');
        digits = true;
    }
    if (!digits || i >= value.size() || value[i] != '-') return std::nullopt;
    ++i;
    if (i < value.size()) {
        std::uint64_t last = 0;
        while (i < value.size() && value[i] >= '0' && value[i] <= '9') last = last * 10 + static_cast<std::uint64_t>(value[i++] - '0');
        range.last = last;
    }
    return range;
}

}  // namespace

// Takes what lies between the first and the last space, so a target that itself contains spaces
// stays whole. A line with fewer than two spaces gives an empty string.
std::string RecordedRequest::Target() const {
    const std::size_t first = request_line.find(' ');
    const std::size_t second = request_line.rfind(' ');
    if (first == std::string::npos || second <= first) return {};
    return request_line.substr(first + 1, second - first - 1);
}

// A header that is present but empty gives an empty string, while a missing one gives nothing.
// Spaces before the value are dropped, those after it are kept.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    for (const std::string& line : header_lines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || !ascii::EqualsIgnoringCase(std::string_view(line).substr(0, colon), name)) continue;
        std::size_t start = colon + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        return line.substr(start);
    }
    return std::nullopt;
}

ScriptedReply TextReply(int status, std::string body) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

ScriptedReply GeneratedReply(std::uint64_t size, std::uint64_t seed) {
    ScriptedReply reply;
    reply.generated_size = size;
    reply.seed = seed;
    return reply;
}

// Content-Length still announces the full size: with size 1000 and cutAfter 400 the client is
// promised 1000 bytes and gets 400, which is how it can tell that the body is incomplete.
ScriptedReply CutReply(std::uint64_t size, std::uint64_t seed, std::uint64_t cutAfter, CutMode mode) {
    ScriptedReply reply = GeneratedReply(size, seed);
    reply.cut_after = cutAfter;
    reply.cut_mode = mode;
    return reply;
}

ScriptedReply RangedReply(std::uint64_t size, std::uint64_t seed) {
    ScriptedReply reply = GeneratedReply(size, seed);
    reply.honour_range = true;
    return reply;
}

ScriptedReply RedirectReply(int status, std::string location) {
    ScriptedReply reply;
    reply.status = status;
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

ScriptedReply BasicChallenge(std::string realm) {
    ScriptedReply reply = TextReply(401, "login first");
    reply.headers.emplace_back("WWW-Authenticate", "Basic realm=\"" + realm + "\"");
    return reply;
}

// Compares the whole header value, so the scheme must be spelled "Basic" in exactly this letter
// case with one space after it.
bool HasBasicCredentials(const RecordedRequest& request, std::string_view user, std::string_view password) {
    const auto header = request.Header("Authorization");
    return header && *header == "Basic " + Base64(std::string(user) + ":" + std::string(password));
}

ScriptedHttpServer::ScriptedHttpServer(ReplyScript script) : script_(std::move(script)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it took.
    address.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_fd_, 64) != 0) {
        ::close(listen_fd_);
        throw std::runtime_error("bind or listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC);
    // Started last because the thread uses both descriptors at once. The socket is already
    // listening, so a client may connect as soon as the constructor returns.
    acceptor_ = std::thread([this] { AcceptConnections(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Wakes connection threads blocked in recv or send. Holding the lock keeps Forget from
        // closing a descriptor meanwhile, so the number still belongs to the connection it was
        // registered for.
        for (const auto& [connection, fd] : open_connections_) ::shutdown(fd, SHUT_RDWR);
    }
    stop_signal_.notify_all();
    const std::uint64_t one = 1;
    // The acceptor waits in poll without a timeout; making the eventfd readable is what gets it
    // out.
    [[maybe_unused]] const ssize_t woken = ::write(wake_fd_, &one, sizeof one);
    // Joined before the connection threads are collected: once the acceptor has ended, no further
    // thread can be added to the list.
    acceptor_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        // Moved out so that the joins run without the lock, which the ending threads need
        // themselves in Forget.
        threads.swap(connection_threads_);
    }
    for (std::thread& thread : threads) thread.join();
    ::close(listen_fd_);
    ::close(wake_fd_);
}

std::string ScriptedHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void ScriptedHttpServer::SetScript(ReplyScript script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

std::vector<RecordedRequest> ScriptedHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ScriptedHttpServer::AcceptConnections() {
    pollfd watched[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (!stopping_) {
        if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
        if (watched[1].revents != 0) return;
        if ((watched[0].revents & POLLIN) == 0) continue;
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // The head and the body go out in separate sends; without this, Nagle's algorithm could
        // hold back a small one until the client acknowledges the one before.
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::lock_guard lock(mutex_);
        // Checked again under the lock. The destructor sets stopping_ and walks the open
        // connections in one locked step, so a socket registered after that would miss its
        // shutdown and could keep its thread blocked.
        if (stopping_) {
            ::close(fd);
            return;
        }
        const int connection = ++connection_count_;
        open_connections_[connection] = fd;
        connection_threads_.emplace_back([this, fd, connection] { Serve(fd, connection); });
    }
}

// Removing the entry and closing the socket happen under one lock; otherwise the destructor could
// shut down a descriptor number that the process has already reused for something else.
void ScriptedHttpServer::Forget(int connection, int fd) {
    std::lock_guard lock(mutex_);
    open_connections_.erase(connection);
    ::close(fd);
}

void ScriptedHttpServer::Serve(int fd, int connection) {
    // Outlives a single request: bytes received beyond one head stay here and begin the next, so
    // pipelined requests are answered in order.
    std::string pending;
    char buffer[8192];
    while (!stopping_) {
        std::size_t head_end;
        while ((head_end = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero means the client closed its side, a negative result an error; both end the
            // connection, as does a head that outgrows the limit without its blank line.
            if (n <= 0 || pending.size() > kLargestRequestHead) return Forget(connection, fd);
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        RecordedRequest request;
        request.connection = connection;
        std::size_t line_start = 0;
        // The final header line ends exactly at head_end, because the four-byte mark begins with
        // that line's own CRLF. For "GET / HTTP/1.1\r\nHost: x\r\n\r\n" head_end is 23 and the
        // lines are cut at 0 to 14 and 16 to 23.
        while (line_start < head_end) {
            std::size_t line_end = pending.find("\r\n", line_start);
            if (line_end > head_end) line_end = head_end;
            std::string line = pending.substr(line_start, line_end - line_start);
            if (request.request_line.empty()) {
                request.request_line = std::move(line);
            } else {
                request.header_lines.push_back(std::move(line));
            }
            line_start = line_end + 2;
        }
        pending.erase(0, head_end + 4);

        // The script is copied under the lock but called without it, so it may itself call
        // SetScript or Requests, and a slow one does not block other connections. State captured
        // by value starts afresh with each copy; what must last between requests has to be
        // captured by reference or pointer, and guarded if several connections run the script at
        // once.
        ReplyScript script;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the answer is sent, so a test that has received an answer finds its
            // request in Requests().
            requests_.push_back(request);
            script = script_;
        }
        const ScriptedReply reply = script ? script(request) : TextReply(404, "not found");
        if (!Answer(fd, request, reply)) return Forget(connection, fd);
    }
    Forget(connection, fd);
}

// Returns true when the connection can take another request. With a size of 1000, "Range:
// bytes=200-" leads to start 200, last 999, length 800 and "Content-Range: bytes 200-999/1000".
bool ScriptedHttpServer::Answer(int fd, const RecordedRequest& request, const ScriptedReply& reply) {
    // These answers never have a body, whatever the script holds.
    const bool bodiless = reply.status == 204 || reply.status == 304;
    const std::uint64_t size = bodiless ? 0 : reply.generated_size ? *reply.generated_size : reply.body.size();
    int status = reply.status;
    std::uint64_t start = 0;
    std::uint64_t length = size;
    std::string head_lines;
    const auto range_header = request.Header("Range");
    const auto range = range_header ? ParseRange(*range_header) : std::nullopt;
    if (reply.honour_range && range) {
        // Also catches an empty body, for which size - 1 in the other branch would wrap around.
        if (range->first >= size) {
            status = 416;
            length = 0;
            head_lines += "Content-Range: bytes */" + std::to_string(size) + "\r\n";
        } else {
            // An end beyond the body is pulled back to its last byte: "bytes=900-5000" of 1000
            // bytes gives 900 to 999, a length of 100.
            const std::uint64_t last = range->last ? std::min(*range->last, size - 1) : size - 1;
            status = 206;
            start = range->first;
            length = last - start + 1;
            head_lines += "Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(last) + "/" +
                          std::to_string(size) + "\r\n";
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += head_lines;
    if (reply.send_content_length && !bodiless) {
        // declared_length changes just this header; SendBody still works with the real length.
        head += "Content-Length: " + std::to_string(reply.declared_length ? *reply.declared_length : length) + "\r\n";
    }
    if (reply.close_connection) head += "Connection: close\r\n";
    head += "\r\n";
    // Done while the string holds the head alone, so carriage returns in the body survive. The
    // blank line loses its own as well.
    if (reply.bare_line_feeds) std::erase(head, '\r');
    if (!SendAll(fd, head.data(), head.size())) return false;
    if (!SendBody(fd, reply, start, length)) return false;
    return !reply.close_connection;
}

// send may accept just part of the data, hence the loop. MSG_NOSIGNAL turns a client that has gone
// into an error result instead of a SIGPIPE, which by default would kill the test process.
bool ScriptedHttpServer::SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Sends up to the nearest stopping point, acts on it, and goes round again after a hold. With
// length 1000, hold_after 300 and cut_after 600 it sends 300 bytes, waits, sends 300 more and
// cuts. The points count bytes of this answer, not offsets in the whole body, and one beyond
// length has no effect.
bool ScriptedHttpServer::SendBody(int fd, const ScriptedReply& reply, std::uint64_t start, std::uint64_t length) {
    std::vector<char> block(kSendBlock);
    bool held = false;
    std::uint64_t sent = 0;
    for (;;) {
        std::uint64_t limit = length;
        if (reply.cut_after) limit = std::min(limit, *reply.cut_after);
        if (reply.stall_after) limit = std::min(limit, *reply.stall_after);
        if (reply.hold_after && !held) limit = std::min(limit, *reply.hold_after);
        while (sent < limit) {
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kSendBlock, limit - sent));
            const char* data = reply.body.data() + start + sent;
            if (reply.generated_size) {
                // The offset is the position in the whole body, so a ranged answer asks for the
                // bytes a full answer has at that place.
                FillGeneratedBytes(reply.seed, start + sent, block.data(), count);
                data = block.data();
            }
            if (!SendAll(fd, data, count)) return false;
            sent += count;
        }
        // Tested before the cut and the stall, so a hold at the same byte count happens first.
        // held then takes this point out of the limit, which lets the next round move on.
        if (reply.hold_after && !held && sent == *reply.hold_after) {
            held = true;
            SleepUnlessStopping(reply.hold_for);
            continue;
        }
        if (reply.cut_after && sent == *reply.cut_after) {
            Cut(fd, reply.cut_mode);
            return false;
        }
        if (reply.stall_after && sent == *reply.stall_after) {
            WaitForClientToLeave(fd);
            return false;
        }
        return true;
    }
}

void ScriptedHttpServer::Cut(int fd, CutMode mode) {
    if (mode == CutMode::Close) {
        ::shutdown(fd, SHUT_WR);
        return;
    }
    // Lets what was sent reach the client first, so the reset only ends the connection.
    for (int waited = 0; waited < 1000 && !stopping_; ++waited) {
        int unsent = 0;
        // Zero means the client's side has acknowledged everything sent. The loop gives up after
        // about a second, so a client that stops reading cannot block the cut for good.
        if (::ioctl(fd, SIOCOUTQ, &unsent) != 0 || unsent == 0) break;
        SleepUnlessStopping(std::chrono::milliseconds(1));
    }
    // Lingering with a zero timeout makes close() send a reset instead of an orderly end. This
    // just arms it; the close follows in Forget once SendBody has returned false.
    const linger abortive{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

void ScriptedHttpServer::WaitForClientToLeave(int fd) {
    char ignored[512];
    while (!stopping_) {
        pollfd watched{fd, POLLIN | POLLRDHUP, 0};
        // A timeout or an interrupted poll leads back to the loop condition, so stopping_ is
        // looked at about every 50 ms.
        if (::poll(&watched, 1, 50) <= 0) continue;
        if ((watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) return;
        // Reads and drops what the client still sends; left unread, it would make poll return at
        // once each time.
        if (::recv(fd, ignored, sizeof ignored, 0) <= 0) return;
    }
}

void ScriptedHttpServer::SleepUnlessStopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // The predicate covers a stop that came before the wait as well as spurious wake-ups. The wait
    // releases mutex_, so other threads carry on meanwhile.
    stop_signal_.wait_for(lock, duration, [this] { return stopping_.load(); });
}

}  // namespace harvexa::test
