/*
 * Turns a libcurl result into the COM result code that a caller of the system downloader would
 * expect, through one switch. The HTTP status is looked at only when libcurl itself reports an
 * HTTP error, and a result without a case of its own becomes the general download failure.
 */
#include "main_program/engine/transfer/curl_error_hresult.h"

namespace harvexa {
namespace {

// The values have their top bit set and so exceed a signed 32-bit integer, hence the unsigned
// literals and the explicit cast.
constexpr com::HRESULT Code(std::uint32_t value) { return static_cast<com::HRESULT>(value); }

constexpr com::HRESULT kInvalidUrl = Code(0x800C0002u);
constexpr com::HRESULT kCannotConnect = Code(0x800C0004u);
constexpr com::HRESULT kResourceNotFound = Code(0x800C0005u);
constexpr com::HRESULT kObjectNotFound = Code(0x800C0006u);
constexpr com::HRESULT kDataNotAvailable = Code(0x800C0007u);
constexpr com::HRESULT kDownloadFailure = Code(0x800C0008u);
constexpr com::HRESULT kAuthenticationRequired = Code(0x800C0009u);
constexpr com::HRESULT kConnectionTimeout = Code(0x800C000Bu);
constexpr com::HRESULT kUnknownProtocol = Code(0x800C000Du);
constexpr com::HRESULT kSecurityProblem = Code(0x800C000Eu);
constexpr com::HRESULT kRedirectFailed = Code(0x800C0014u);
constexpr com::HRESULT kAccessDenied = Code(0x80070005u);
constexpr com::HRESULT kWriteFault = Code(0x8003001Du);

}  // namespace

com::HRESULT HResultForCurlError(CURLcode code, long httpStatus) {
    switch (code) {
        case CURLE_OK:
            return com::S_OK;
        case CURLE_ABORTED_BY_CALLBACK:
            return com::E_ABORT;
        case CURLE_OUT_OF_MEMORY:
            return com::E_OUTOFMEMORY;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return kUnknownProtocol;
        case CURLE_URL_MALFORMAT:
            return kInvalidUrl;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
            return kResourceNotFound;
        case CURLE_COULDNT_CONNECT:
            return kCannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return kConnectionTimeout;
        // libcurl gives this result only for handles set to fail on HTTP errors. The status then
        // picks the code: 407 ends as kAuthenticationRequired, 410 as kObjectNotFound and 500 as
        // kDownloadFailure.
        case CURLE_HTTP_RETURNED_ERROR:
            if (httpStatus == 401 || httpStatus == 407) return kAuthenticationRequired;
            if (httpStatus == 404 || httpStatus == 410) return kObjectNotFound;
            return kDownloadFailure;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FILE_COULDNT_READ_FILE:
            return kObjectNotFound;
        case CURLE_LOGIN_DENIED:
            return kAuthenticationRequired;
        case CURLE_REMOTE_ACCESS_DENIED:
            return kAccessDenied;
        // Certificate, cipher and handshake failures fall together here, so a caller can't tell
        // them apart from the HRESULT alone.
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return kSecurityProblem;
        case CURLE_TOO_MANY_REDIRECTS:
            return kRedirectFailed;
        // libcurl also reports this when a write callback accepts fewer bytes than it was offered,
        // not just when a disk write fails.
        case CURLE_WRITE_ERROR:
            return kWriteFault;
        case CURLE_GOT_NOTHING:
            return kDataNotAvailable;
        // Broken transfers such as CURLE_PARTIAL_FILE and CURLE_RECV_ERROR end up here.
        default:
            return kDownloadFailure;
    }
}

}  // namespace harvexa
