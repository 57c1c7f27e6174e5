#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "main_program/engine/size_query/size_query_rows.h"
#include "main_program/engine/transfer/certificate_prompt.h"
#include "main_program/engine/transfer/credential_prompt.h"
#include "main_program/engine/transfer/http_request.h"
#include "main_program/engine/transfer/transfer_control.h"
#include "main_program/engine/transfer/transfer_session.h"
#include "main_program/engine/transfer/url_parts.h"

namespace harvexa {

// The picker's link check: asks the server of every row for its file (a GET whose body is
// not used), writes the size or the reason into the row's "Size" text, unticks the rows that
// cannot be fetched and applies the size filter to every size found. "file://" rows are
// looked up on disk. One session for the whole list; consecutive rows on one server share
// a connection.
class CSizeQuery {
public:
    CSizeQuery(ISizeQueryRows& rows, CredentialPrompt& credentials, CertificatePrompt& certificates);
    // Stops the check and waits for its thread.
    ~CSizeQuery();
    CSizeQuery(const CSizeQuery&) = delete;
    CSizeQuery& operator=(const CSizeQuery&) = delete;

    // Runs the check on a thread of its own; once per object.
    void Start();
    // "Download Selected": the check ends at its next test, and a request still waiting for
    // its answer is given up at once.
    void Stop();
    // Waits until the thread has ended.
    void Wait();

    // The whole check on the calling thread.
    void Run();

    // Tests shorten the waits for a server.
    void SetTimeouts(TransferTimeouts timeouts) { timeouts_ = timeouts; }

private:
    // What one row's check found.
    struct RowResult {
        enum class Kind { Size, UnknownSize, Failure, Stopped };
        Kind kind = Kind::Failure;
        std::uint64_t size = 0;
        std::string text;  // the failure text
    };

    RowResult CheckRow(const std::string& url, const std::string& referer);
    RowResult CheckLocalFile(const std::string& url);
    RowResult CheckHttp(const std::string& url, const ParsedUrl& parts, const std::string& referer);
    std::optional<RowResult> Send(const RequestTarget& target, const std::vector<std::string>& headerLines);
    std::optional<RowResult> SendAgainWithCredentials(const RequestTarget& target, const std::vector<std::string>& headerLines);
    void CloseRequest(bool keepConnection);
    void WriteResult(std::size_t row, const RowResult& result);
    bool Stopped() const { return stop_.load(std::memory_order_acquire); }

    ISizeQueryRows& rows_;
    CredentialPrompt& credentials_;
    CertificatePrompt& certificates_;
    TransferTimeouts timeouts_;
    std::atomic<bool> stop_{false};
    TransferControl control_;
    std::unique_ptr<CTransferSession> session_;
    std::unique_ptr<HttpRequest> request_;
    std::string last_server_;
    bool certificate_prompted_ = false;
    std::thread thread_;
};

}  // namespace harvexa
