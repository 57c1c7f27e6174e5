#pragma once

#include <curl/curl.h>

namespace harvexa {

// libcurl, initialised once, and the process's one share of connections, name lookups and
// TLS sessions: every transfer of the process draws on the same pool, as the platform's
// internet library pools per process.
CURLSH* ProcessCurlShare();

}  // namespace harvexa
