/*
 * Formats the counter line; with 32-bit numbers it needs at most 43 characters, so 64 bytes
 * suffice.
 */
#include "main_program/engine/job/job_texts.h"

#include <cstdio>

namespace harvexa {

std::string DownloadCounterText(int fileNumber, int fileCount) {
    char text[64];
    std::snprintf(text, sizeof text, "Downloading file %d of %d", fileNumber, fileCount);
    return text;
}

}  // namespace harvexa
