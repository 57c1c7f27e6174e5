#include "main_program/engine/transfer/easy_options.h"

#include <cstdlib>

#include "main_program/engine/transfer/curl_share.h"

namespace harvexa {
namespace {

// Large reads keep libcurl's per-chunk work small next to the copying; the body is still
// taken in reads of at most 1000 bytes.
constexpr long kReceiveBufferBytes = 512 * 1024;

void SetFromVariable(CURL* easy, CURLoption option, const char* name) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') curl_easy_setopt(easy, option, value);
}

}  // namespace

void SetCommonOptions(CURL* easy, std::chrono::milliseconds connectTimeout) {
    curl_easy_setopt(easy, CURLOPT_SHARE, ProcessCurlShare());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    SetFromVariable(easy, CURLOPT_CAINFO, "SSL_CERT_FILE");
    SetFromVariable(easy, CURLOPT_CAPATH, "SSL_CERT_DIR");
}

}  // namespace harvexa
