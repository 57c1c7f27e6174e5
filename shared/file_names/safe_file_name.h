#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// A file name that stays one entry of its folder: each / * ? " < > | and NUL byte becomes
// "_", and a name of "." or ".." (which would name a folder) has its dots replaced by "_".
// "" stays "".
std::string SafeFileName(std::string_view name);

// `localPath` with SafeFileName applied to the text after its last "/"; the folder part
// keeps its slashes. This is the job's replacement of unsafe characters in a local path.
std::string SafeLocalPath(std::string_view localPath);

}  // namespace harvexa
