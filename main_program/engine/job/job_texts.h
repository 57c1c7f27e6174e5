#pragma once

#include <string>

namespace harvexa {

inline constexpr const char* kWorkerThreadError = "Couldn't create worker thread!";
inline constexpr const char* kJobAgentName = "Download Harvexa";

// "Downloading file %d of %d".
std::string DownloadCounterText(int fileNumber, int fileCount);

}  // namespace harvexa
