#pragma once

#include <string>
#include <vector>

namespace harvexa::fuzz {

struct ReferenceScanResult {
    int result = 0;
    std::vector<std::string> links;
};

// The anchor scan written the slow, obvious way (sentinel in front, a lowered and masked
// copy of every tag): the fuzzer checks LinkParser against it.
ReferenceScanResult ReferenceScan(const std::string& page_url, const std::string& base, const std::string& html);

}  // namespace harvexa::fuzz
