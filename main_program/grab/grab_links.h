#pragma once

#include <istream>
#include <string>
#include <vector>

namespace harvexa {

// The anchors of a page made absolute against its URL, in page order, that pass the browser
// module's file-type filter: what "Download All Files" hands off.
std::vector<std::string> PageLinks(const std::string& html, const std::string& pageUrl);

// One URL per line (a final CR is dropped, empty lines skipped) that passes the same filter.
std::vector<std::string> ListedLinks(std::istream& in);

}  // namespace harvexa
