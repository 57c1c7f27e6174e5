#include "main_program/engine/job/job_texts.h"

#include <cstdio>

namespace harvexa {

std::string DownloadCounterText(int fileNumber, int fileCount) {
    char text[64];
    std::snprintf(text, sizeof text, "Downloading file %d of %d", fileNumber, fileCount);
    return text;
}

std::string_view UrlFileName(std::string_view url) {
    const std::size_t slash = url.rfind('/');
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

}  // namespace harvexa
