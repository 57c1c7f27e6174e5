#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// The text after the file name's last '.' with its ASCII letters lower-cased, as a file
// dialog reports an extension; "" when the name has no '.'.
std::string LowerCaseExtension(std::string_view fileName);

}  // namespace harvexa
