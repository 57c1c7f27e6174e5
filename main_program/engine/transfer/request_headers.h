#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace harvexa {

// The referring URL up to (not including) its last "/", then "/index.html".
std::string SyntheticReferer(std::string_view referringUrl);

// The transfer's referer: the page the link was found on, unless that is empty or a local
// page (its first four characters are "file"), which no server should see.
std::string TransferReferer(std::string_view storedReferer, std::string_view referringUrl);

// The header lines of every request, in the order they are sent: "Range: bytes=N-" first when
// `rangeFrom` is above 0, then Accept, User-Agent and Referer. A line break in the referer
// ends it there, so a page cannot add header lines of its own.
std::vector<std::string> RequestHeaderLines(std::string_view referer, std::uint64_t rangeFrom);

}  // namespace harvexa
