#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// The local path of a "file://" URL: percent-decoded, "file://" dropped, and the path kept
// from its first "/" ("file:///home/a/x.zip" and "file://localhost/home/a/x.zip" are both
// "/home/a/x.zip"); "" when no "/" follows.
std::string LocalPathOfFileUrl(std::string_view url);

}  // namespace harvexa
