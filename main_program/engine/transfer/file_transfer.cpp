/*
 * Downloads one URL as a chain of steps: a fresh request, or the length of an existing file, comes
 * first, and range requests follow for as long as a step returns no outcome. Each request passes
 * through OpenRequest, which handles one redirect and a 401, and then ReceiveBody, whose bytes
 * come back through Consume into a batch in memory that WriteHeldBatch puts into the file.
 * bytes_so_far_ counts the bytes taken and is also the start of the next range, so a held batch
 * has to reach the file before a continuation is sent. Without a prior CreateSession, Fetch fails.
 */
#include "main_program/engine/transfer/file_transfer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unistd.h>

#include <curl/curl.h>

#include "main_program/engine/transfer/batch_file.h"
#include "main_program/engine/transfer/request_headers.h"
#include "main_program/engine/transfer/response_headers.h"
#include "main_program/engine/transfer/url_parts.h"

namespace harvexa {
namespace {

constexpr std::size_t kReadSize = 1000;
constexpr std::size_t kBatchThreshold = 20000;
// Consume adds at most 1000 bytes and then writes the batch once it exceeds 20000. Twenty full
// reads give exactly 20000 and stay in memory; the next makes 21000, the most the buffer ever
// holds.
constexpr std::size_t kBatchCapacity = kBatchThreshold + kReadSize;

constexpr char kNoLocation[] = "Error: Site redirects with no new location";
constexpr char kRedirectUnparsable[] = "Error: the redirected URL could not be parsed.";
constexpr char kRedirectNotHttp[] = "Error: the redirected URL does not reference a HTTP resource.";
constexpr char kNoResuming[] = "Site does not support resuming";
constexpr char kNoBuffer[] = "Unable to allocate download buffer";

std::string SiteError(unsigned status) { return "Site returned error:" + std::to_string(status); }

// Other 3xx answers, such as 307, are not followed and end as a site error.
bool IsRedirect(unsigned status) { return status == 301 || status == 302 || status == 303; }

}  // namespace

CFileTransfer::CFileTransfer() = default;

CFileTransfer::~CFileTransfer() = default;

void CFileTransfer::SetNamedProxy(std::string proxyName, std::uint16_t proxyPort, bool enable) {
    proxy_name_ = std::move(proxyName);
    proxy_port_ = proxyPort;
    use_named_proxy_ = enable;
}

void CFileTransfer::UsePreconfiguredProxy(bool enable) { use_preconfigured_proxy_ = enable; }

bool CFileTransfer::CreateSession(std::string agentName, StatusWindow* statusWindow) {
    // The request was built on the session, so it is released first.
    request_.reset();
    session_.reset();
    status_code_ = 0;
    session_ = std::make_unique<CTransferSession>(std::move(agentName), statusWindow);
    // A named proxy wins when both choices are enabled.
    if (use_named_proxy_) {
        session_->UseNamedProxy(proxy_name_ + ":" + std::to_string(proxy_port_));
    } else if (use_preconfigured_proxy_) {
        session_->UsePreconfiguredProxy();
    }
    return true;
}

std::string CFileTransfer::StatusText() const { return session_ ? session_->StatusText() : std::string(); }

std::string CFileTransfer::FailureReason() const { return HasLocalError() ? local_error_ : StatusText(); }

FetchOutcome CFileTransfer::Fetch(const std::string& url, const std::string& localPath, ProgressSink& progress) {
    url_ = url;
    local_path_ = localPath;
    progress_ = &progress;
    const auto parts = ParseUrl(url_);
    // Port 443 counts as secure even under an http scheme. The choice is made once, from the
    // original URL, and also applies to the request after a redirect.
    secure_ = parts && (parts->port == 443 || parts->service == InetService::Https);
    // The non-throwing form turns a lack of memory into a failed file with a status text instead
    // of an exception.
    batch_.reset(new (std::nothrow) char[kBatchCapacity]);
    if (!batch_) {
        if (session_) session_->SetStatus(kNoBuffer);
        return FetchOutcome::Failed;
    }

    // Either start may return no value: StartResume does so whenever the file could be measured,
    // FreshTransfer when the body broke off. The loop then carries on from bytes_so_far_.
    Step step = resume_ ? StartResume() : FreshTransfer();
    bool continuing = false;
    std::uint64_t continuation_start = 0;
    while (!step) {
        // A continuation that brought nothing would be followed by the same one forever.
        if (continuing && bytes_so_far_ == continuation_start) {
            step = FailWithoutProgress();
            break;
        }
        // The first continuation is exempt from the progress check, since nothing has been asked
        // for by range yet. If a body breaks at 30000 bytes, the next request starts there, and
        // the loop gives up only if the count is still 30000 afterwards.
        continuing = true;
        continuation_start = bytes_so_far_;
        step = Continuation();
    }
    request_.reset();
    batch_.reset();
    return *step;
}

CFileTransfer::Step CFileTransfer::FreshTransfer() {
    raw_headers_.clear();
    status_code_ = 0;
    batch_size_ = 0;
    total_size_ = 0;
    bytes_so_far_ = 0;
    file_started_ = false;
    if (!session_) return FetchOutcome::Failed;
    if (Step end = OpenRequest(false)) return end;
    if (status_code_ != 200) return Fail(SiteError(status_code_));
    total_size_ = ContentLengthValue(HeaderValue(request_->RawHeaders(), "Content-Length"));
    return ReceiveBody(Phase::Fresh);
}

// Sends nothing itself. Setting bytes_so_far_ to the length on disk makes the first continuation
// ask for the rest; a length of 0 leads to a request for the whole file.
CFileTransfer::Step CFileTransfer::StartResume() {
    const ResumeLength existing = LengthForResume(local_path_);
    if (existing.error) return FailLocal(*existing.error);
    bytes_so_far_ = existing.length;
    return std::nullopt;
}

// Checks whether the answer fits the bytes already held before any of its body is written.
CFileTransfer::Step CFileTransfer::Continuation() {
    raw_headers_.clear();
    status_code_ = 0;
    request_.reset();
    total_size_ = 0;
    if (!session_) return FetchOutcome::Failed;
    if (Step end = OpenRequest(true)) return end;

    const std::string& head = request_->RawHeaders();
    const auto content_length = HeaderValue(head, "Content-Length");
    switch (status_code_) {
        case 200:
            resume_ = false;
            // Nothing was asked for by range, so the whole file is the expected answer.
            if (bytes_so_far_ == 0) {
                total_size_ = ContentLengthValue(content_length);
                return ReceiveBody(Phase::Continuation);
            }
            // The server ignored the range. With 5000 bytes held and a Content-Length of 5000 the
            // file is taken as complete and the body is left unread; any other length can't be
            // joined to what is there.
            if (ContentLengthValue(content_length) == bytes_so_far_) {
                request_.reset();
                return FetchOutcome::Done;
            }
            return Fail(kNoResuming);
        // A range that starts at the end of a complete file can't be satisfied, so this answer is
        // taken to mean that nothing is left to fetch.
        case 416:
            request_.reset();
            return FetchOutcome::Done;
        case 206: {
            // Bytes from elsewhere than the end of the file would corrupt it.
            if (const auto range = HeaderValue(head, "Content-Range")) {
                const auto start = ContentRangeStart(*range);
                if (!start || *start != bytes_so_far_) return Fail(kNoResuming);
            }
            if (content_length && ContentLengthValue(content_length) == 0) {
                request_.reset();
                return FetchOutcome::Done;
            }
            // Content-Length covers just the range here: 30000 bytes held and 20000 announced make
            // a total of 50000. A total of 0 stands for an unknown length.
            total_size_ = content_length ? ContentLengthValue(content_length) + bytes_so_far_ : 0;
            return ReceiveBody(Phase::Continuation);
        }
        default:
            return Fail(SiteError(status_code_));
    }
}

// Returns no value once an answer is in, with its status in status_code_ for the caller to judge.
// At most three requests are sent: the original, one after a redirect and one with credentials. A
// second redirect is not followed and its status reaches the caller.
CFileTransfer::Step CFileTransfer::OpenRequest(bool continuation) {
    const auto parts = ParseUrl(url_);
    RequestTarget target;
    if (parts) target = RequestTarget{parts->server, parts->port, parts->object, secure_};
    target.secure = secure_;
    const std::uint64_t range_from = continuation ? bytes_so_far_ : 0;
    std::string referring_url = url_;
    if (Step end = SendTo(target, referring_url, range_from)) return end;

    if (IsRedirect(status_code_)) {
        // The location is looked up while the request that owns the head still exists.
        const auto location = FindRedirectLocation(request_->RawHeaders());
        if (!location) return Fail(kNoLocation);
        request_.reset();
        const auto redirected = ParseUrl(*location);
        if (!redirected) return Fail(kRedirectUnparsable);
        if (redirected->service != InetService::Http) return Fail(kRedirectNotHttp);
        target = RequestTarget{redirected->server, redirected->port, redirected->object, secure_};
        // A continuation passes the new location as the referring URL, while a fresh transfer
        // keeps passing the original one.
        if (continuation) referring_url = *location;
        if (Step end = SendTo(target, referring_url, range_from)) return end;
    }
    if (status_code_ == 401) return AskCredentialsAndResend(target, referring_url, range_from);
    return std::nullopt;
}

// Every send gets a new HttpRequest. After an answer it stays in request_, ready for its head and
// body to be read; after an abort or a failure it is released.
CFileTransfer::Step CFileTransfer::SendTo(const RequestTarget& target, const std::string& referringUrl,
                                          std::uint64_t rangeFrom) {
    request_ = std::make_unique<HttpRequest>(*session_, control_);
    const auto lines = RequestHeaderLines(TransferReferer(referer_, referringUrl), rangeFrom);
    switch (request_->Send(target, lines)) {
        case HttpRequest::SendEnd::Aborted:
            request_.reset();
            return FetchOutcome::Aborted;
        case HttpRequest::SendEnd::Failed:
            return Fail(request_->ErrorMessage());
        case HttpRequest::SendEnd::Answered:
            break;
    }
    status_code_ = request_->StatusCode();
    return std::nullopt;
}

CFileTransfer::Step CFileTransfer::AskCredentialsAndResend(const RequestTarget& target,
                                                           const std::string& referringUrl, std::uint64_t rangeFrom) {
    const std::string server = ServerKey(target.server, target.port);
    const std::string realm = AuthenticationRealm(request_->RawHeaders());
    std::optional<Credentials> credentials;
    if (credential_prompt_ != nullptr) credentials = credential_prompt_->AskCredentials(server, realm);
    if (!credentials) return Fail(SiteError(401));
    // This has to come before the resend, because HttpRequest looks the credentials up in the
    // session under the same server key.
    session_->RememberCredentials(server, std::move(*credentials));
    request_.reset();
    // A second 401 is not asked about again; the caller reports it as a site error.
    return SendTo(target, referringUrl, rangeFrom);
}

CFileTransfer::Step CFileTransfer::ReceiveBody(Phase phase) {
    phase_ = phase;
    // WriteHeldBatch uses this starting point to decide whether the file may be truncated.
    phase_start_bytes_ = bytes_so_far_;
    phase_wrote_batch_ = false;
    batch_size_ = 0;
    skip_taken_ = false;
    progress_text_.SetTotal(total_size_);

    switch (request_->ReceiveBody(*this)) {
        case HttpRequest::BodyEnd::Complete:
            // The read that found the end of the body is a read like the others.
            if (control_ != nullptr && control_->TakeSkip()) return Skip();
            // Up to 20000 bytes are still below the threshold when the body ends, so the last
            // batch is written here.
            if (!WriteHeldBatch()) return FailLocal(local_error_);
            return AfterBody();
        // Consume stops for three reasons: a failed write leaves a local error, a skip sets
        // skip_taken_, and what remains is a gate that refused, which means an abort.
        case HttpRequest::BodyEnd::Stopped:
            if (HasLocalError()) return FailLocal(local_error_);
            if (skip_taken_) return Skip();
            request_.reset();
            return FetchOutcome::Aborted;
        case HttpRequest::BodyEnd::Aborted:
            request_.reset();
            return FetchOutcome::Aborted;
        // The held bytes are already counted in bytes_so_far_, so they must be in the file before
        // the next range is asked for; otherwise the file would have a gap. The message stays in
        // the session in case no continuation makes progress.
        case HttpRequest::BodyEnd::Broken:
            session_->SetStatus(request_->ErrorMessage());
            request_.reset();
            if (!WriteHeldBatch()) return FailLocal(local_error_);
            return std::nullopt;
        case HttpRequest::BodyEnd::Failed:
            break;
    }
    return Fail(request_->ErrorMessage());
}

CFileTransfer::Step CFileTransfer::AfterBody() {
    // A body can end without an error and still be short: 42000 bytes out of 50000 lead to a
    // continuation from 42000. With an unknown total, the end of the body is taken as the end of
    // the file.
    if (total_size_ != 0 && bytes_so_far_ < total_size_) {
        request_.reset();
        return std::nullopt;
    }
    status_code_ = request_->StatusCode();
    raw_headers_ = request_->RawHeaders();
    request_.reset();
    // Removes the message that an earlier break may have left.
    session_->SetStatus("");
    return FetchOutcome::Done;
}

// Cuts each chunk into reads of at most 1000 bytes, so 2500 bytes become 1000, 1000 and 500.
// Progress, skip and abort are handled after every read, however large the chunk was. Returning
// false makes the request stop.
bool CFileTransfer::Consume(const char* data, std::size_t size) {
    while (size > 0) {
        const std::size_t read = std::min(size, kReadSize);
        std::memcpy(batch_.get() + batch_size_, data, read);
        batch_size_ += read;
        bytes_so_far_ += read;
        data += read;
        size -= read;
        const std::string_view text = progress_text_.For(bytes_so_far_);
        if (batch_size_ > kBatchThreshold && !WriteHeldBatch()) return false;
        progress_->Update("", text, ProgressPercent(bytes_so_far_, total_size_));
        if (control_ != nullptr) {
            if (control_->TakeSkip()) {
                skip_taken_ = true;
                return false;
            }
            if (!control_->PassGate()) return false;
        }
    }
    return true;
}

bool CFileTransfer::WriteHeldBatch() {
    // No file is opened for an empty batch, so a fresh transfer with an empty body creates none.
    if (batch_size_ == 0) return true;
    BatchOpen how = BatchOpen::AppendOrCreate;
    // The first batch of a fresh file replaces old content and later ones need the file to exist.
    // A continuation appends, except that one starting from 0 bytes truncates with its first
    // batch, so stale content can't end up in front of the new body.
    if (phase_ == Phase::Fresh) {
        how = file_started_ ? BatchOpen::AppendExisting : BatchOpen::CreateOrTruncate;
    } else if (phase_start_bytes_ == 0 && !phase_wrote_batch_) {
        how = BatchOpen::CreateOrTruncate;
    }
    if (auto error = WriteBatch(local_path_, how, batch_.get(), batch_size_)) {
        local_error_ = std::move(*error);
        return false;
    }
    if (phase_ == Phase::Fresh) file_started_ = true;
    phase_wrote_batch_ = true;
    // The batch is emptied only after a successful write.
    batch_size_ = 0;
    return true;
}

// The text may belong to the request, so it is handed to the session before the request is
// released.
FetchOutcome CFileTransfer::Fail(const std::string& statusText) {
    if (session_) session_->SetStatus(statusText);
    request_.reset();
    return FetchOutcome::Failed;
}

FetchOutcome CFileTransfer::FailLocal(const std::string& fileMessage) {
    // Callers often pass local_error_ itself; assigning a string to itself leaves it unchanged. A
    // non-empty value is also what HasLocalError tests.
    local_error_ = fileMessage;
    return Fail(fileMessage);
}

// A reason left by the broken body is kept. A body that merely ended short left none, so libcurl's
// text for a partial file is used.
FetchOutcome CFileTransfer::FailWithoutProgress() {
    if (session_ && session_->StatusText().empty()) session_->SetStatus(curl_easy_strerror(CURLE_PARTIAL_FILE));
    return FetchOutcome::Failed;
}

// Drops the held bytes and deletes the local file, including a part that was there before a
// resume.
FetchOutcome CFileTransfer::Skip() {
    progress_->Update("Skipping", "Skipping", 0);
    request_.reset();
    batch_size_ = 0;
    ::unlink(local_path_.c_str());
    return FetchOutcome::Skipped;
}

// CreateSession is what reads these settings, so call this before it.
void ApplyProxyType(CFileTransfer& transfer, std::uint32_t proxyType, std::string proxyName, std::uint16_t proxyPort) {
    if (proxyType == 1) transfer.UsePreconfiguredProxy(true);
    if (proxyType == 2) transfer.SetNamedProxy(std::move(proxyName), proxyPort, true);
}

}  // namespace harvexa
