#pragma once

#include <string>
#include <string_view>

namespace harvexa {

inline constexpr const char* kWorkerThreadError = "Couldn't create worker thread!";
inline constexpr const char* kJobAgentName = "Download Harvexa";

// "Downloading file %d of %d".
std::string DownloadCounterText(int fileNumber, int fileCount);

// The text after the last "/" of a URL (all of it when there is none), as the pause and
// progress reports name the current file.
std::string_view UrlFileName(std::string_view url);

}  // namespace harvexa
