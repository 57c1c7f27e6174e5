#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// Text for an HTML page or a double-quoted attribute: &, <, > and " become character
// references, so no outside text can open a tag or leave its attribute.
std::string EscapeHtml(std::string_view text);

}  // namespace harvexa
