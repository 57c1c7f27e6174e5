#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "main_program/engine/transfer/credential_prompt.h"
#include "main_program/engine/transfer/http_request.h"
#include "main_program/engine/transfer/progress_sink.h"
#include "main_program/engine/transfer/progress_text.h"
#include "main_program/engine/transfer/status_window.h"
#include "main_program/engine/transfer/transfer_control.h"
#include "main_program/engine/transfer/transfer_session.h"

namespace harvexa {

// Aborted: the job was aborted during the transfer; the local file stays as far as it was
// written and nothing is to be counted or recorded.
enum class FetchOutcome { Done, Skipped, Failed, Aborted };

// The built-in HTTP transfer of one URL into one local file: its own header block, one
// redirect, a credential prompt on 401, the body written in batches, continuation of a
// broken body with a byte range, resume of an existing partial file. One object per file:
// configure, CreateSession, Fetch once, read the results, destroy.
class CFileTransfer : private BodyConsumer {
public:
    CFileTransfer();
    ~CFileTransfer() override;
    CFileTransfer(const CFileTransfer&) = delete;
    CFileTransfer& operator=(const CFileTransfer&) = delete;

    void SetNamedProxy(std::string proxyName, std::uint16_t proxyPort, bool enable);
    void UsePreconfiguredProxy(bool enable);
    // Replaces any previous session and applies the proxy choice; true when a session exists.
    bool CreateSession(std::string agentName, StatusWindow* statusWindow);
    void SetResume() { resume_ = true; }
    void ClearResume() { resume_ = false; }
    void SetReferer(std::string referer) { referer_ = std::move(referer); }
    // The job's skip, abort and pause requests; without one nothing can stop the transfer.
    void SetControl(TransferControl* control) { control_ = control; }
    // Asked once per request when a server answers 401; without one, 401 fails the file.
    void SetCredentialPrompt(CredentialPrompt* prompt) { credential_prompt_ = prompt; }

    FetchOutcome Fetch(const std::string& url, const std::string& localPath, ProgressSink& progress);

    // "" without a session.
    std::string StatusText() const;
    bool HasLocalError() const { return !local_error_.empty(); }
    const std::string& LocalErrorText() const { return local_error_; }
    // What the job records for a failed file: the local file's message when the local file
    // failed, else the status text.
    std::string FailureReason() const;
    std::uint64_t BytesSoFar() const { return bytes_so_far_; }
    std::uint64_t TotalSize() const { return total_size_; }
    unsigned StatusCode() const { return status_code_; }
    // The head of the last answer of a completed body.
    const std::string& RawHeaders() const { return raw_headers_; }
    CTransferSession* Session() { return session_.get(); }

private:
    enum class Phase { Fresh, Continuation };
    // No value: the body broke or ended early and a continuation request follows.
    using Step = std::optional<FetchOutcome>;

    Step FreshTransfer();
    Step StartResume();
    Step Continuation();
    Step OpenRequest(bool continuation);
    Step SendTo(const RequestTarget& target, const std::string& referringUrl, std::uint64_t rangeFrom);
    Step AskCredentialsAndResend(const RequestTarget& target, const std::string& referringUrl,
                                 std::uint64_t rangeFrom);
    Step ReceiveBody(Phase phase);
    Step AfterBody();
    bool Consume(const char* data, std::size_t size) override;
    bool WriteHeldBatch();
    FetchOutcome Fail(const std::string& statusText);
    FetchOutcome FailLocal(const std::string& fileMessage);
    FetchOutcome FailWithoutProgress();
    FetchOutcome Skip();

    std::unique_ptr<CTransferSession> session_;
    std::unique_ptr<HttpRequest> request_;
    bool use_named_proxy_ = false;
    bool use_preconfigured_proxy_ = false;
    std::uint16_t proxy_port_ = 0;
    unsigned status_code_ = 0;
    std::string local_error_;
    std::string proxy_name_;
    std::string raw_headers_;
    std::string referer_;
    std::uint64_t total_size_ = 0;
    std::uint64_t bytes_so_far_ = 0;
    bool file_started_ = false;
    bool resume_ = false;

    TransferControl* control_ = nullptr;
    CredentialPrompt* credential_prompt_ = nullptr;
    ProgressSink* progress_ = nullptr;
    std::string url_;
    std::string local_path_;
    bool secure_ = false;
    Phase phase_ = Phase::Fresh;
    std::uint64_t phase_start_bytes_ = 0;
    bool phase_wrote_batch_ = false;
    std::unique_ptr<char[]> batch_;
    std::size_t batch_size_ = 0;
    bool skip_taken_ = false;
    ProgressText progress_text_;
};

// The job's `Proxy Type` setting: 1 the preconfigured proxy, 2 the named proxy, anything
// else neither (which also leaves the preconfigured proxy in effect).
void ApplyProxyType(CFileTransfer& transfer, std::uint32_t proxyType, std::string proxyName, std::uint16_t proxyPort);

}  // namespace harvexa
