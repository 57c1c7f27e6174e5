#pragma once

#include <cstdint>
#include <string>

namespace harvexa {

// The shell's short size text: "1023 bytes" below 1 KB, above it three significant digits,
// truncated, with KB, MB, GB, TB, PB or EB (1 KB = 1024 bytes): 2400016 is "2.28 MB".
std::string StrFormatByteSizeA(std::uint64_t bytes);

}  // namespace harvexa
