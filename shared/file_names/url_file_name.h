#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// The text after the URL's last "/" (all of it when there is none); nothing is decoded, so
// the query stays part of it. The progress reports name the current file by it.
std::string UrlFileName(std::string_view url);

}  // namespace harvexa
