/*
 * Goes through the picker's rows one after another and takes each file's size from the
 * Content-Length of a GET answer, or from the disk for a file URL. CheckRow gives a RowResult,
 * which WriteResult turns into the row's text, size and tick. The sending helpers return nothing
 * when an answer is waiting in request_, and a RowResult when the row is finished. request_
 * outlives its row, so that the next HTTP row can decide whether its connection is worth keeping.
 * Stop acts from another thread through stop_ and control_ alone.
 */
#include "main_program/engine/size_query/size_query.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "main_program/engine/size_query/apply_size_rule.h"
#include "main_program/engine/size_query/local_file_url.h"
#include "main_program/engine/size_query/size_query_texts.h"
#include "main_program/engine/transfer/request_headers.h"
#include "main_program/engine/transfer/response_headers.h"
#include "platform/shell/byte_size.h"

namespace harvexa {
namespace {

constexpr const char* kAgentName = "Download Harvexa";

// An answer whose Content-Length is at most this is read to its end and dropped when the
// next row asks the same server, so that its connection goes back to the pool instead of
// being closed; a larger or open-ended answer loses its connection.
constexpr std::uint64_t kDrainLimit = 64 * 1024;
// A server slow to send that small body is not waited for: the next row must not wait.
constexpr std::chrono::seconds kDrainPatience{1};

// Keeps only the byte count of a body. It accepts up to and including 64 KiB and answers false
// beyond that, a second bound beside the Content-Length test in CloseRequest.
class DiscardedBody : public BodyConsumer {
public:
    bool Consume(const char*, std::size_t size) override {
        received_ += size;
        return received_ <= kDrainLimit;
    }

private:
    std::uint64_t received_ = 0;
};

// Other 3xx codes are not followed: a 307 falls through to the status test in CheckHttp and shows
// as "Error: 307".
bool IsRedirect(unsigned status) { return status == 301 || status == 302 || status == 303; }

std::string ErrorStatusText(unsigned status) {
    char text[64];
    std::snprintf(text, sizeof text, size_query_text::kErrorStatusFormat, static_cast<int>(status));
    return text;
}

}  // namespace

CSizeQuery::CSizeQuery(ISizeQueryRows& rows, CredentialPrompt& credentials, CertificatePrompt& certificates)
    : rows_(rows), credentials_(credentials), certificates_(certificates) {}

// The thread works on this object's members, so it must have ended before they are destroyed. Stop
// comes first, or Wait would last for the rest of the list.
CSizeQuery::~CSizeQuery() {
    Stop();
    Wait();
}

// A finished thread stays joinable until Wait, so a second Start before that does nothing.
void CSizeQuery::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

// The flag is set before the abort, so that a thread released from its request by the abort finds
// it already set. It is not cleared again: a Run that begins after Stop returns before it touches
// a row.
void CSizeQuery::Stop() {
    stop_.store(true, std::memory_order_release);
    control_.RequestAbort();
}

void CSizeQuery::Wait() {
    if (thread_.joinable()) thread_.join();
}

void CSizeQuery::Run() {
    if (Stopped()) return;
    // Counted once; rows added during the check are not visited.
    const std::size_t count = rows_.RowCount();
    rows_.ResetRowSizes(count);
    session_ = std::make_unique<CTransferSession>(kAgentName, nullptr);
    session_->SetTimeouts(timeouts_);
    last_server_.clear();
    for (std::size_t row = 0; row < count && !Stopped(); ++row) {
        const std::string url = rows_.RowUrl(row);
        rows_.SetRowSizeText(row, size_query_text::kChecking);
        RowResult result;
        // An exception costs only its own row. Uncaught, it would leave the thread's function and
        // end the process.
        try {
            result = CheckRow(url, rows_.RowReferer(row));
        } catch (const std::exception&) {
            result = RowResult{RowResult::Kind::Failure, 0, size_query_text::kUnknownError};
        }
        // The row that was interrupted keeps its "Checking..." text and its tick.
        if (result.kind == RowResult::Kind::Stopped) break;
        WriteResult(row, result);
    }
    // The request was made from the session, so it is released first.
    request_.reset();
    session_.reset();
}

// A row of unknown size stays ticked and keeps the 0 from ResetRowSizes; a failed row is unticked.
// Only a found size goes through the size filter, which may untick the row too.
void CSizeQuery::WriteResult(std::size_t row, const RowResult& result) {
    switch (result.kind) {
        case RowResult::Kind::Size:
            rows_.SetRowSize(row, result.size);
            rows_.SetRowSizeText(row, StrFormatByteSizeA(result.size));
            ApplySizeRule(rows_, row, result.size);
            break;
        case RowResult::Kind::UnknownSize:
            rows_.SetRowSizeText(row, size_query_text::kUnknown);
            break;
        case RowResult::Kind::Failure:
            rows_.SetRowSizeText(row, result.text);
            rows_.UntickRow(row);
            break;
        case RowResult::Kind::Stopped:
            break;
    }
}

CSizeQuery::RowResult CSizeQuery::CheckRow(const std::string& url, const std::string& referer) {
    const std::optional<ParsedUrl> parts = ParseUrl(url);
    if (!parts) return {RowResult::Kind::Failure, 0, size_query_text::kAddressError};
    // A file row leaves request_ and last_server_ alone, so the HTTP rows before and after it can
    // still share a connection.
    if (parts->service == InetService::File) return CheckLocalFile(url);
    return CheckHttp(url, *parts, referer);
}

CSizeQuery::RowResult CSizeQuery::CheckLocalFile(const std::string& url) {
    struct stat file {};
    const std::string path = LocalPathOfFileUrl(url);
    // stat follows symbolic links, so a link gives the size of its target. A directory counts as
    // not found.
    if (path.empty() || stat(path.c_str(), &file) != 0 || S_ISDIR(file.st_mode)) {
        return {RowResult::Kind::Failure, 0, size_query_text::kFileNotFound};
    }
    // An empty file gives 0, which the size filter passes as unknown.
    return {RowResult::Kind::Size, static_cast<std::uint64_t>(file.st_size), {}};
}

CSizeQuery::RowResult CSizeQuery::CheckHttp(const std::string& url, const ParsedUrl& parts, const std::string& referer) {
    // A connection serves one server: the port and the scheme are part of it.
    RequestTarget target{parts.server, parts.port, parts.object, parts.service == InetService::Https || parts.port == 443};
    const std::string server = ServerKey(parts.server, parts.port) + (target.secure ? "+tls" : "");
    // request_ still holds the previous HTTP row's answer here. The comparison needs the old
    // last_server_, so it comes before the assignment below.
    CloseRequest(server == last_server_);
    last_server_ = server;
    // Each row may prompt once about a certificate, its redirect included.
    certificate_prompted_ = false;

    std::vector<std::string> header_lines = RequestHeaderLines(referer.empty() ? SyntheticReferer(url) : referer, 0);
    if (auto failed = Send(target, header_lines)) return *failed;
    if (Stopped()) return {RowResult::Kind::Stopped, 0, {}};

    unsigned status = request_->StatusCode();
    // A redirect is followed once, and not after the certificate prompt's second send.
    if (IsRedirect(status) && !certificate_prompted_) {
        const std::optional<std::string> location = FindRedirectLocation(request_->RawHeaders());
        if (!location) return {RowResult::Kind::Failure, 0, size_query_text::kNoNewLocation};
        // The new address is a string of its own, so the old request can go before it is parsed.
        request_.reset();
        const std::optional<ParsedUrl> moved = ParseUrl(*location);
        if (!moved) return {RowResult::Kind::Failure, 0, size_query_text::kRedirectNotParsed};
        if (moved->service != InetService::Http) return {RowResult::Kind::Failure, 0, size_query_text::kRedirectNotHttp};
        target = RequestTarget{moved->server, moved->port, moved->object, target.secure};
        // Names the server that request_ will now be connected to, so that the next row compares
        // itself with that one and not with the server that redirected.
        last_server_ = ServerKey(moved->server, moved->port) + (target.secure ? "+tls" : "");
        header_lines = RequestHeaderLines(SyntheticReferer(url), 0);
        if (auto failed = Send(target, header_lines)) return *failed;
        if (Stopped()) return {RowResult::Kind::Stopped, 0, {}};
        status = request_->StatusCode();
    }
    // target and header_lines are those of the last request sent, so after a redirect the
    // credentials are asked for the new server.
    if (status == 401) {
        if (auto failed = SendAgainWithCredentials(target, header_lines)) return *failed;
        status = request_->StatusCode();
    }
    // A second redirect and a repeated 401 end here as well, shown with their status number.
    if (status != 200) return {RowResult::Kind::Failure, 0, ErrorStatusText(status)};

    const std::optional<std::string_view> length = HeaderValue(request_->RawHeaders(), "Content-Length");
    // A missing length is no failure: the row shows "Unknown" and stays ticked.
    if (!length) return {RowResult::Kind::UnknownSize, 0, {}};
    return {RowResult::Kind::Size, ContentLengthValue(length), {}};
}

// Leaves the answer in request_ and returns nothing, or returns the result that ends the row. If
// the failure is an unknown certificate and the user accepts it, the same request is sent once
// more; a refusal keeps the first error text.
std::optional<CSizeQuery::RowResult> CSizeQuery::Send(const RequestTarget& target,
                                                      const std::vector<std::string>& headerLines) {
    request_ = std::make_unique<HttpRequest>(*session_, &control_);
    HttpRequest::SendEnd sent = request_->Send(target, headerLines);
    if (sent == HttpRequest::SendEnd::Failed && request_->UnknownCertificate() && !certificate_prompted_) {
        // Set before the prompt, so a second failure in this row does not ask again. CheckHttp
        // also reads it and then follows no redirect.
        certificate_prompted_ = true;
        const std::string server = ServerKey(target.server, target.port);
        if (certificates_.AcceptUnknownCertificate(server, request_->ErrorMessage())) {
            session_->TrustCertificateOf(server);
            // The check may have been stopped while the prompt was open.
            if (Stopped()) return RowResult{RowResult::Kind::Stopped, 0, {}};
            request_ = std::make_unique<HttpRequest>(*session_, &control_);
            sent = request_->Send(target, headerLines);
        }
    }
    switch (sent) {
        case HttpRequest::SendEnd::Answered:
            return std::nullopt;
        case HttpRequest::SendEnd::Aborted:
            return RowResult{RowResult::Kind::Stopped, 0, {}};
        case HttpRequest::SendEnd::Failed:
            break;
    }
    // The message is copied into the result before the request that supplied it is released.
    RowResult failed{RowResult::Kind::Failure, 0, request_->ErrorMessage()};
    request_.reset();
    return failed;
}

// The realm comes from the 401 answer, so request_ must still hold it on entry. The header lines
// stay the same; the credentials travel through the session. A cancelled prompt ends the row as
// "Error: 401".
std::optional<CSizeQuery::RowResult> CSizeQuery::SendAgainWithCredentials(const RequestTarget& target,
                                                                          const std::vector<std::string>& headerLines) {
    const std::string server = ServerKey(target.server, target.port);
    std::optional<Credentials> entered = credentials_.AskCredentials(server, AuthenticationRealm(request_->RawHeaders()));
    if (!entered) return RowResult{RowResult::Kind::Failure, 0, ErrorStatusText(401)};
    session_->RememberCredentials(server, std::move(*entered));
    if (Stopped()) return RowResult{RowResult::Kind::Stopped, 0, {}};
    // Send builds its new request before the assignment releases an old one; this reset makes the
    // old one go first.
    request_.reset();
    if (auto failed = Send(target, headerLines)) return failed;
    if (Stopped()) return RowResult{RowResult::Kind::Stopped, 0, {}};
    return std::nullopt;
}

// Runs when the next HTTP row starts, since only then is it known whether the connection is wanted
// again.
void CSizeQuery::CloseRequest(bool keepConnection) {
    if (request_ == nullptr) return;
    if (keepConnection) {
        const std::optional<std::string_view> length = HeaderValue(request_->RawHeaders(), "Content-Length");
        // Without a Content-Length the body's end is unknown, so it is not read. A length of 65536
        // is still drained, 65537 is not.
        if (length && ContentLengthValue(length) <= kDrainLimit) {
            DiscardedBody discarded;
            request_->ReceiveBody(discarded, std::chrono::steady_clock::now() + kDrainPatience);
        }
    }
    request_.reset();
}

}  // namespace harvexa
