#pragma once

#include <string_view>

namespace harvexa {

// Glob match of the whole text: `*` matches any run (also none), `?` exactly one byte,
// every other byte itself. No case folding: callers lower-case both sides first.
bool WildcardMatch(std::string_view pattern, std::string_view text);

}  // namespace harvexa
