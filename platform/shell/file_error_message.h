#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// Whether the failed operation opened an existing file or created one: a missing file is
// "not found" for the first, a missing folder on the way an "invalid path" for the second.
enum class FileOpenIntent { Read, Create };

// The platform's message for a failed file operation on `path`, as a file-error message box
// shows it, for example "Access to /home/a/list.txt was denied.".
std::string FileErrorMessage(int error_number, std::string_view path, FileOpenIntent intent);

}  // namespace harvexa
