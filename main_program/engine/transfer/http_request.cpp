/*
 * Performs one HTTP GET in two halves: Send returns once the final head is known, and ReceiveBody
 * then passes the body to a consumer. In between, the first body chunk is held back by pausing the
 * handle, so the caller can judge the status before taking any bytes. The libcurl callbacks
 * OnHeader and OnBody report to both halves through shared flags, chiefly head_complete_,
 * body_waiting_ and consumer_stopped_. Send must come first, and an object is meant for a single
 * request.
 */
#include "main_program/engine/transfer/http_request.h"

#include <string_view>

#include "main_program/engine/transfer/easy_options.h"
#include "main_program/engine/transfer/message_text.h"
#include "main_program/engine/transfer/percent_encoding.h"
#include "main_program/engine/transfer/url_parts.h"

namespace harvexa {
namespace {

// OpenSSL's verdicts that mean "issued by an authority the system does not know".
bool IsUnknownIssuer(long verifyResult) {
    constexpr long kUnableToGetIssuerCert = 2;
    constexpr long kDepthZeroSelfSigned = 18;
    constexpr long kSelfSignedInChain = 19;
    constexpr long kUnableToGetIssuerLocally = 20;
    constexpr long kUnableToVerifyLeaf = 21;
    return verifyResult == kUnableToGetIssuerCert || verifyResult == kDepthZeroSelfSigned ||
           verifyResult == kSelfSignedInChain || verifyResult == kUnableToGetIssuerLocally ||
           verifyResult == kUnableToVerifyLeaf;
}

// Losses in the middle of a body, after which the caller may continue with a range request. Other
// errors end the transfer for good.
bool IsBrokenBody(CURLcode code) {
    return code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_HTTP2_STREAM;
}

}  // namespace

// The port is always written out, even a default one. Only spaces, control bytes and bytes from
// 0x7F up are encoded; a percent sign is left alone, so "/a b%20c" becomes "/a%20b%20c" and
// existing escapes are not encoded twice.
std::string RequestUrl(const RequestTarget& target) {
    std::string url = target.secure ? "https://" : "http://";
    url += target.server;
    url += ':';
    url += std::to_string(target.port);
    url += PercentEncodeBytes(target.object, [](unsigned char byte) { return byte <= 0x20 || byte >= 0x7F; });
    return url;
}

HttpRequest::HttpRequest(const CTransferSession& session, TransferControl* control)
    : session_(session), control_(control) {}

HttpRequest::~HttpRequest() {
    // The driver works on the easy handle and goes first. The header list goes last, because
    // libcurl keeps a pointer to it rather than a copy.
    driver_.reset();
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    curl_slist_free_all(header_list_);
}

void HttpRequest::Configure(const RequestTarget& target) {
    // libcurl copies string options, so the temporary URL may die at the end of this statement.
    // The header list and the error buffer are not copied and must outlive the handle.
    curl_easy_setopt(easy_, CURLOPT_URL, RequestUrl(target).c_str());
    SetCommonOptions(easy_, session_.Timeouts().connect);
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Redirects come back to the caller as ordinary answers, which lets CFileTransfer apply its
    // own limit of one.
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, session_.AgentName().c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, header_list_);
    // Keeps a proxy's answer to CONNECT out of OnHeader, where it would look like the server's
    // head.
    curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_buffer_);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (session_.UsesNamedProxy()) {
        curl_easy_setopt(easy_, CURLOPT_PROXY, session_.NamedProxy().c_str());
        curl_easy_setopt(easy_, CURLOPT_NOPROXY, "");
    }
    const std::string server = ServerKey(target.server, target.port);
    if (const Credentials* credentials = session_.CredentialsFor(server)) {
        // With CURLAUTH_ANY libcurl first has to learn which methods the server accepts, so a 401
        // may arrive before the real answer. HeadIsFinal needs to know about that.
        offers_credentials_ = true;
        curl_easy_setopt(easy_, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
        curl_easy_setopt(easy_, CURLOPT_USERNAME, credentials->user.c_str());
        curl_easy_setopt(easy_, CURLOPT_PASSWORD, credentials->password.c_str());
    }
    // Turns off the issuer check just for a host and port the session has marked as trusted.
    if (session_.TrustsCertificateOf(server)) curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 0L);
}

HttpRequest::SendEnd HttpRequest::Send(const RequestTarget& target, const std::vector<std::string>& headerLines) {
    easy_ = curl_easy_init();
    if (easy_ == nullptr) {
        SetErrorMessage(CURLE_OUT_OF_MEMORY);
        return SendEnd::Failed;
    }
    for (const std::string& line : headerLines) {
        curl_slist* extended = curl_slist_append(header_list_, line.c_str());
        // On failure the old list is still intact and owned by header_list_, so the destructor
        // frees it.
        if (extended == nullptr) {
            SetErrorMessage(CURLE_OUT_OF_MEMORY);
            return SendEnd::Failed;
        }
        header_list_ = extended;
    }
    Configure(target);
    driver_ = std::make_unique<TransferDriver>(easy_, control_, session_.Timeouts().stall);
    if (!driver_->Start()) {
        SetErrorMessage(driver_->Result());
        return SendEnd::Failed;
    }

    // A waiting chunk ends the wait too: if libcurl gives up on a 401 despite the credentials,
    // that head never becomes final, but its body still arrives.
    const TransferDriver::Stop stop = driver_->RunUntil([this] { return body_waiting_ || HeadIsFinal(); });
    if (stop == TransferDriver::Stop::Aborted) return SendEnd::Aborted;
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    status_code_ = head_complete_ ? static_cast<unsigned>(code) : 0;
    // A complete head counts as an answer even if the transfer has since finished with an error;
    // ReceiveBody reports that error.
    if (head_complete_) return SendEnd::Answered;

    if (stop == TransferDriver::Stop::Stalled) {
        error_message_ = curl_easy_strerror(CURLE_OPERATION_TIMEDOUT);
        return SendEnd::Failed;
    }
    // A transfer that ended without an error and without a head brought no usable answer, so it is
    // reported as an empty reply.
    const CURLcode result = driver_->Result() == CURLE_OK ? CURLE_GOT_NOTHING : driver_->Result();
    // Tells an unknown issuer from other certificate failures, such as an expired certificate,
    // which leave the flag false.
    if (result == CURLE_PEER_FAILED_VERIFICATION) {
        long verify_result = 0;
        curl_easy_getinfo(easy_, CURLINFO_SSL_VERIFYRESULT, &verify_result);
        unknown_certificate_ = IsUnknownIssuer(verify_result);
    }
    SetErrorMessage(result);
    return SendEnd::Failed;
}

bool HttpRequest::HeadIsFinal() const {
    if (!head_complete_) return false;
    // libcurl answers a 401 itself once with the credentials offered; its body is then
    // skipped and the next head follows.
    if (!offers_credentials_) return true;
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return code != 401;
}

HttpRequest::BodyEnd HttpRequest::ReceiveBody(BodyConsumer& consumer, std::chrono::steady_clock::time_point deadline) {
    if (driver_ == nullptr) return BodyEnd::Failed;
    // The transfer may already have ended during Send, as with an answer that has no body. The
    // consumer is then never called.
    if (driver_->Finished()) return BodyEndFrom(TransferDriver::Stop::Finished);
    consumer_ = &consumer;
    // Must be set before the handle is resumed, because curl_easy_pause can call OnBody before it
    // returns.
    receiving_body_ = true;
    if (body_waiting_) {
        body_waiting_ = false;
        // Hands over the chunk held back while the caller looked at the head.
        const CURLcode resumed = curl_easy_pause(easy_, CURLPAUSE_CONT);
        // Looked at before the libcurl result, so that a refusal by the consumer is not reported
        // as an error.
        if (consumer_stopped_) return BodyEnd::Stopped;
        if (resumed != CURLE_OK) {
            SetErrorMessage(resumed);
            return BodyEnd::Failed;
        }
    }
    // The largest time point means no deadline. Reaching a real one gives Stopped, the same result
    // as a consumer that refuses.
    if (deadline == std::chrono::steady_clock::time_point::max()) return BodyEndFrom(driver_->RunToEnd());
    const TransferDriver::Stop stop = driver_->RunUntil([deadline] { return std::chrono::steady_clock::now() >= deadline; });
    return stop == TransferDriver::Stop::Condition ? BodyEnd::Stopped : BodyEndFrom(stop);
}

HttpRequest::BodyEnd HttpRequest::BodyEndFrom(TransferDriver::Stop stop) {
    switch (stop) {
        case TransferDriver::Stop::Aborted:
            return BodyEnd::Aborted;
        // A stall counts as a broken body, so the caller may continue from the bytes it has.
        case TransferDriver::Stop::Stalled:
            error_message_ = curl_easy_strerror(CURLE_OPERATION_TIMEDOUT);
            return BodyEnd::Broken;
        case TransferDriver::Stop::Condition:
        case TransferDriver::Stop::Finished:
            break;
    }
    const CURLcode result = driver_->Result();
    if (result == CURLE_OK) return BodyEnd::Complete;
    // A write error is a deliberate stop only when the consumer refused the data.
    if (result == CURLE_WRITE_ERROR && consumer_stopped_) return BodyEnd::Stopped;
    SetErrorMessage(result);
    return IsBrokenBody(result) ? BodyEnd::Broken : BodyEnd::Failed;
}

// Prefers the detailed text in libcurl's error buffer to the general one for the code, and
// shortens it without splitting a character.
void HttpRequest::SetErrorMessage(CURLcode code) {
    const std::string_view detail = error_buffer_;
    error_message_ = CutAtCharacterBoundary(detail.empty() ? std::string_view(curl_easy_strerror(code)) : detail, kMessageLength);
}

std::size_t HttpRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<HttpRequest*>(self);
    const std::size_t bytes = size * count;
    // Header lines that arrive during the body are trailers; they are accepted but not added to
    // the stored head.
    if (request.receiving_body_) return bytes;
    request.driver_->NoteActivity();
    const std::string_view line(data, bytes);
    // A new status line starts another head, for instance after a 100 or an answered 401, so only
    // the latest head is kept.
    if (line.starts_with("HTTP/")) {
        request.raw_headers_.clear();
        request.head_complete_ = false;
    }
    if (line == "\r\n" || line == "\n") {
        long code = 0;
        curl_easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &code);
        // Informational 1xx heads are not answers, and waiting goes on after them.
        if (code >= 200) request.head_complete_ = true;
        return bytes;
    }
    request.raw_headers_.append(line);
    return bytes;
}

std::size_t HttpRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<HttpRequest*>(self);
    const std::size_t bytes = size * count;
    if (!request.receiving_body_) {
        request.body_waiting_ = true;
        // libcurl keeps the chunk and delivers it again on resume, so nothing is lost by not
        // reading it here.
        return CURL_WRITEFUNC_PAUSE;
    }
    if (!request.consumer_->Consume(data, bytes)) {
        request.consumer_stopped_ = true;
        // Taking fewer bytes than offered makes libcurl end the transfer with CURLE_WRITE_ERROR;
        // the flag marks it as intended.
        return 0;
    }
    // Noted after Consume returns, so time spent there on file writes or at the gate lies before
    // the mark.
    request.driver_->NoteActivity();
    return bytes;
}

}  // namespace harvexa
