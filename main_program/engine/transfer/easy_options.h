#pragma once

#include <chrono>

#include <curl/curl.h>

namespace harvexa {

// What every easy handle of the engine gets: the process's pool of connections, no signals
// (transfers run on worker threads), the connect time-out, large socket reads, and the
// system's certificates where OpenSSL programs look for them: SSL_CERT_FILE and SSL_CERT_DIR,
// when set, take the place of the built-in bundle and folder, as for the desktop's other
// programs.
void SetCommonOptions(CURL* easy, std::chrono::milliseconds connectTimeout);

}  // namespace harvexa
