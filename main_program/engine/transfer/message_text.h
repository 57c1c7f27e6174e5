#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace harvexa {

// At most `maxBytes` of `text`, cut before a UTF-8 sequence rather than inside it.
std::string CutAtCharacterBoundary(std::string_view text, std::size_t maxBytes);

// Platform messages are kept to this length, as the platform's message buffers are.
inline constexpr std::size_t kMessageLength = 255;

}  // namespace harvexa
