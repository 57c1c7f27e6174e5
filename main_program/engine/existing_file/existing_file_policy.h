#pragma once

#include <optional>
#include <string>

#include "main_program/engine/existing_file/existing_file_settings.h"
#include "main_program/engine/existing_file/file_exists_prompt.h"
#include "main_program/engine/existing_file/folder_number_scan.h"
#include "main_program/engine/existing_file/number_tag.h"

namespace harvexa {

struct ExistingFileDecision {
    bool skip = false;
    std::string local_path;  // where to save, when not skipped
    // Continue the file when one exists at local_path as the download starts; otherwise
    // the download starts afresh.
    bool resume = false;
};

// The existing-file policy of one download job: the stored or answered "all" choice, the
// last Try Resuming answer and the number counter of the current folder. One per job.
class CExistingFilePolicy {
public:
    CExistingFilePolicy(const ExistingFileSettings& settings, IFileExistsPrompt& prompt,
                        IListingErrorReport& listing_errors);

    // Where and how to save `local_path`, asking the prompt when no stored or earlier "all"
    // choice decides. The path's file-name part is made safe first (SafeLocalPath), so the
    // decision always names one entry directly inside the path's folder.
    ExistingFileDecision DecideExistingFile(const std::string& local_path, const std::string& url);

    // A path in the folder of `local_path` with the next numbered name that does not exist.
    std::string AutoRenamePath(const std::string& local_path);

private:
    enum class AllChoice { None, SkipAll, OverwriteAll, AutoRenameAll, ResumeAll };

    void ScanIfNewFolder(const std::string& folder);
    ExistingFileDecision Download(std::string local_path) const;
    ExistingFileDecision ActOnAnswer(FileExistsAnswer answer, const std::string& local_path);

    NumberPlacement placement_;
    bool always_number_;
    IFileExistsPrompt& prompt_;
    IListingErrorReport& listing_errors_;
    AllChoice all_ = AllChoice::None;
    bool resume_this_ = false;
    int number_counter_ = 0;
    std::optional<std::string> number_folder_;
};

}  // namespace harvexa
