#pragma once

#include <cstdint>
#include <string>

namespace harvexa {

// One file of a download job.
struct QueueEntry {
    std::string url;         // absolute URL of the file
    std::string local_path;  // destination folder (with its final "/") and file name
    std::string referer;     // the page the link was found on; may be empty
    std::uint64_t size = 0;  // from the link check; 0 when none
};

}  // namespace harvexa
