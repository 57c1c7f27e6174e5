/*
 * Relays questions from local processes to the browser and carries the answers back. The thread
 * started by Start accepts connections and reads a question from each; TakeQuestion files the
 * connection in pending_ under a new number and sends the event. TakePiece, called from outside
 * that thread, collects the answer and replies on the filed connection, so mutex_ guards pending_
 * and next_query_.
 */
#include "browser_module/host/window_relay.h"

#include <chrono>

#include <poll.h>
#include <unistd.h>

#include "shared/identifiers/host_socket_name.h"

namespace harvexa::host {
namespace {

// A question is one short line, sent at once after connecting.
constexpr std::chrono::milliseconds kQuestionWait{2000};
// An idle thread notices stopping_ within this time, which keeps the destructor's join short.
constexpr int kStopCheckMs = 200;

}  // namespace

WindowRelay::WindowRelay(std::function<bool(const nlohmann::json&)> send_event)
    : send_event_(std::move(send_event)), instance_(std::to_string(getpid()))
{
}

WindowRelay::~WindowRelay()
{
    // The thread uses the socket and pending_, so it is stopped and joined before either goes
    // away.
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listening_) {
        kobj::RemoveNamedSocket(ids::kBrowserHostSocketName, instance_);
    }
}

bool WindowRelay::Start()
{
    if (listening_) {
        return true;
    }
    listening_ = kobj::ListenNamedSocket(ids::kBrowserHostSocketName, instance_);
    if (!listening_) {
        return false;
    }
    // Started only once listening_ is set, because Serve reads it without a lock.
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void WindowRelay::Serve()
{
    while (!stopping_) {
        pollfd ready{listening_.get(), POLLIN, 0};
        // A timeout and an error both lead back to the stopping_ test.
        if (poll(&ready, 1, kStopCheckMs) <= 0) {
            continue;
        }
        kobj::FileDescriptor asker = kobj::AcceptSameUser(listening_.get());
        if (asker) {
            TakeQuestion(std::move(asker));
        }
    }
}

void WindowRelay::TakeQuestion(kobj::FileDescriptor asker)
{
    const std::optional<std::string> line = kobj::ReadLine(asker.get(), kQuestionWait);
    if (!line) {
        return;
    }
    nlohmann::json ask = nlohmann::json::parse(*line, nullptr, false);
    // Text that did not parse is not an object either, so this one test covers both.
    if (!ask.is_object()) {
        return;
    }
    std::int64_t query = 0;
    {
        std::lock_guard lock(mutex_);
        query = next_query_++;
        // Filed before the event is sent, because the answer may arrive on another thread before
        // send_event_ returns.
        pending_[query].asker = std::move(asker);
    }
    if (!send_event_({{"event", "window-query"}, {"query", query}, {"ask", std::move(ask)}})) {
        // The lock is not held during the send; it is taken again only to drop a question that
        // never left.
        std::lock_guard lock(mutex_);
        pending_.erase(query);
    }
}

bool WindowRelay::TakePiece(std::int64_t query, int piece, int pieces, const std::string& text)
{
    std::lock_guard lock(mutex_);
    const auto found = pending_.find(query);
    // Pieces must come in order: after piece 1 of 3 only piece 2 is taken, and a repeat or a skip
    // is refused while the question stays pending.
    if (found == pending_.end() || piece != found->second.pieces_taken + 1 || pieces < piece) {
        return false;
    }
    Pending& pending = found->second;
    pending.answer += text;
    pending.pieces_taken = piece;
    if (piece == pieces) {
        // Parsed, so that only a well-formed answer on one line reaches the asker.
        nlohmann::json answer = nlohmann::json::parse(pending.answer, nullptr, false);
        if (!answer.is_discarded()) {
            const nlohmann::json reply = {{"browser_pid", getppid()}, {"answer", std::move(answer)}};
            // The indent of -1 puts the reply on one line, with line breaks inside strings
            // escaped.
            kobj::WriteLine(pending.asker.get(), reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
        // The question is finished even if its answer did not parse; then the asker gets no reply
        // line.
        pending_.erase(found);
    }
    return true;
}

}  // namespace harvexa::host
