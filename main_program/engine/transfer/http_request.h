#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "main_program/engine/transfer/transfer_control.h"
#include "main_program/engine/transfer/transfer_driver.h"
#include "main_program/engine/transfer/transfer_session.h"

namespace harvexa {

// Where one request goes. `secure` asks for TLS whatever the port.
struct RequestTarget {
    std::string server;
    std::uint16_t port = 80;
    std::string object = "/";
    bool secure = false;
};

// The URL libcurl is given for a target: scheme by `secure`, explicit port, and the object
// with blanks, control characters and bytes above 127 percent-encoded.
std::string RequestUrl(const RequestTarget& target);

// Takes the body of an answer as it arrives; false stops the transfer.
class BodyConsumer {
public:
    virtual ~BodyConsumer() = default;
    virtual bool Consume(const char* data, std::size_t size) = 0;
};

// One GET request over HTTP/1.1 in a session, in two steps as the platform's request
// objects work: Send waits for the head of the answer (status and headers) and returns as
// soon as it is in, without waiting for a body byte; ReceiveBody then takes the body.
// Redirects are not followed. Credentials the session holds for the server are offered
// (libcurl picks the scheme the server asks for); a certificate the session trusts for the
// server is accepted without verifying its issuer.
class HttpRequest {
public:
    enum class SendEnd { Answered, Failed, Aborted };
    // Broken: the body ended before its length, the connection broke or the server stalled;
    // the rest can be asked for with a byte range.
    enum class BodyEnd { Complete, Broken, Stopped, Failed, Aborted };

    HttpRequest(const CTransferSession& session, TransferControl* control);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    SendEnd Send(const RequestTarget& target, const std::vector<std::string>& headerLines);

    // 0 when no answer came.
    unsigned StatusCode() const { return status_code_; }
    // The head of the final answer: status line and header lines as the server ended them,
    // with "\r\n" or a bare "\n".
    const std::string& RawHeaders() const { return raw_headers_; }

    // Stopped also when the deadline passes first.
    BodyEnd ReceiveBody(BodyConsumer& consumer,
                        std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

    // The message for a failed send or a failed or broken body, at most 255 bytes.
    const std::string& ErrorMessage() const { return error_message_; }
    // The send failed on a certificate from an authority the system does not know.
    bool UnknownCertificate() const { return unknown_certificate_; }

private:
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    void Configure(const RequestTarget& target);
    // The head of the answer the caller gets is in: not one libcurl answers itself.
    bool HeadIsFinal() const;
    BodyEnd BodyEndFrom(TransferDriver::Stop stop);
    void SetErrorMessage(CURLcode code);

    const CTransferSession& session_;
    TransferControl* control_;
    CURL* easy_ = nullptr;
    curl_slist* header_list_ = nullptr;
    std::unique_ptr<TransferDriver> driver_;
    BodyConsumer* consumer_ = nullptr;
    bool head_complete_ = false;
    bool body_waiting_ = false;
    bool receiving_body_ = false;
    bool consumer_stopped_ = false;
    bool unknown_certificate_ = false;
    bool offers_credentials_ = false;
    unsigned status_code_ = 0;
    std::string raw_headers_;
    std::string error_message_;
    char error_buffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace harvexa
