#pragma once

#include <curl/curl.h>

#include "platform/com/hresult.h"

namespace harvexa {

// The URL moniker result the system downloader reports for a libcurl failure; an HTTP
// error answer (`httpStatus`) is told apart as the moniker library does.
com::HRESULT HResultForCurlError(CURLcode code, long httpStatus);

}  // namespace harvexa
