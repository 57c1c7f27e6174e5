#pragma once

#include <string>

namespace harvexa {

// The prompt's buttons, with the result code each one stores. Closing the prompt any other
// way (Escape, the close box) answers Skip.
enum class FileExistsAnswer : int {
    Skip = 0,
    SkipAll = 1,
    Overwrite = 2,
    OverwriteAll = 3,
    AutoRename = 4,
    AutoRenameAll = 5,
    TryResuming = 6,
    ResumeAll = 7,
};

struct FileExistsQuestion {
    std::string local_path;
    std::string url;
};

// "File: %s exists (URL %s). What do you want to do?" for the question.
std::string FileExistsMessage(const FileExistsQuestion& question);

// Asks the user what to do with a file that exists; the job waits for the answer. The
// prompt offers the two resume buttons only while "Download Type" is 0, which it reads
// itself each time it opens.
class IFileExistsPrompt {
public:
    virtual ~IFileExistsPrompt() = default;
    virtual FileExistsAnswer Ask(const FileExistsQuestion& question) = 0;
};

}  // namespace harvexa
