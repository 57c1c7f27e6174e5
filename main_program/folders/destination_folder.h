#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// A destination the download can start with: an absolute path. Whether the folder exists
// is left to the job, which lists the files it cannot write.
bool IsLegalDestination(std::string_view destination);

// `folder` with a final '/', unless it is empty or has one already.
std::string WithFinalSlash(std::string folder);

// Where the file of `url` is saved in `destination`: the folder, a '/' when it has none at
// its end, and FileNameFromUrl(url).
std::string LocalPathInDestination(std::string_view destination, std::string_view url);

}  // namespace harvexa
