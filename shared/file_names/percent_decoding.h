#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// Replaces every "%" and the two characters after it by the byte of that hexadecimal value.
// A character that is not a hex digit counts as 0 ("%zz" is a NUL byte), and a "%" near the
// end takes its value from the characters that are left ("%4" is byte 4, a final "%" is 0).
// The result may hold "/" and NUL bytes: callers that make paths go through SafeFileName.
std::string PercentDecode(std::string_view text);

}  // namespace harvexa
