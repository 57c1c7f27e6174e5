#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace harvexa::test {

// One request as the server received it.
struct RecordedRequest {
    std::string request_line;               // "GET /dir/a.zip HTTP/1.1"
    std::vector<std::string> header_lines;  // "Name: value", in the order received
    int connection = 0;                     // 1 for the first connection accepted, 2 for the next, ...

    std::string Target() const;  // "/dir/a.zip"
    // The value of the first header of that name (letter case ignored).
    std::optional<std::string> Header(std::string_view name) const;
};

enum class CutMode { Close, Reset };

// How the server answers one request.
struct ScriptedReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // A generated body of this many bytes (see generated_body.h) instead of `body`.
    std::optional<std::uint64_t> generated_size;
    std::uint64_t seed = 1;
    bool send_content_length = true;
    // Sent as Content-Length instead of the body's real length.
    std::optional<std::uint64_t> declared_length;
    // Answers "Range: bytes=N-" (or N-M) with 206 and Content-Range, or 416 beyond the end.
    bool honour_range = false;
    // Ends the connection after this many bytes of this answer's body.
    std::optional<std::uint64_t> cut_after;
    CutMode cut_mode = CutMode::Close;
    // Falls silent after this many body bytes until the client leaves or the server stops.
    std::optional<std::uint64_t> stall_after;
    // Waits `hold_for` after this many body bytes, then sends the rest.
    std::optional<std::uint64_t> hold_after;
    std::chrono::milliseconds hold_for{0};
    bool close_connection = false;
    // Ends the status line and every header line of the head with a bare "\n", as some
    // servers do.
    bool bare_line_feeds = false;
};

using ReplyScript = std::function<ScriptedReply(const RecordedRequest&)>;

ScriptedReply TextReply(int status, std::string body);
ScriptedReply GeneratedReply(std::uint64_t size, std::uint64_t seed);
// The generated body, its connection ended after cutAfter bytes of it.
ScriptedReply CutReply(std::uint64_t size, std::uint64_t seed, std::uint64_t cutAfter, CutMode mode = CutMode::Close);
// The generated body, answering a Range with the rest of it.
ScriptedReply RangedReply(std::uint64_t size, std::uint64_t seed);
ScriptedReply RedirectReply(int status, std::string location);
ScriptedReply BasicChallenge(std::string realm);
bool HasBasicCredentials(const RecordedRequest& request, std::string_view user, std::string_view password);

// A scripted HTTP/1.1 server on 127.0.0.1 on a free port, running on threads of the test
// process. Connections are kept alive between answers unless the script ends them.
// Every request is recorded. The destructor stops the server and every connection.
class ScriptedHttpServer {
public:
    // Without a script every request is answered 404.
    explicit ScriptedHttpServer(ReplyScript script = {});
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path) const;

    void SetScript(ReplyScript script);
    std::vector<RecordedRequest> Requests() const;
    int ConnectionCount() const { return connection_count_.load(); }

private:
    void AcceptConnections();
    void Serve(int fd, int connection);
    bool Answer(int fd, const RecordedRequest& request, const ScriptedReply& reply);
    bool SendAll(int fd, const char* data, std::size_t size);
    bool SendBody(int fd, const ScriptedReply& reply, std::uint64_t start, std::uint64_t length);
    void Cut(int fd, CutMode mode);
    // Waits until the client closes its end or the server stops; false when stopping.
    void WaitForClientToLeave(int fd);
    // Sleeps, returning early when the server stops.
    void SleepUnlessStopping(std::chrono::milliseconds duration);
    void Forget(int connection, int fd);

    int listen_fd_ = -1;
    int wake_fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connection_count_{0};
    std::thread acceptor_;

    mutable std::mutex mutex_;
    std::condition_variable stop_signal_;
    ReplyScript script_;
    std::vector<RecordedRequest> requests_;
    std::map<int, int> open_connections_;  // connection number -> socket
    std::vector<std::thread> connection_threads_;
};

}  // namespace harvexa::test
