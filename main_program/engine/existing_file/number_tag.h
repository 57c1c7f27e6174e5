#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "main_program/engine/existing_file/path_parts.h"

namespace harvexa {

// Where numbered names carry their number: "[0007] report.pdf" or "report [0007].pdf".
enum class NumberPlacement { InFront, Behind };

// The "AddPrefix" setting: 0 puts the number in front, any other value behind.
NumberPlacement NumberPlacementFromAddPrefix(std::uint32_t add_prefix);

// The numbered path in the folder of `parts`; the number has at least four digits.
std::string NumberedPath(const CPathParts& parts, int number, NumberPlacement placement);

// The number of a name formed by NumberedPath with exactly four digits, none otherwise:
// the name without extension starts with "[dddd] " (in front) or ends with " [dddd]" (behind).
std::optional<int> NumberTagOf(std::string_view file_name, NumberPlacement placement);

}  // namespace harvexa
