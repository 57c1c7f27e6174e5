/*
 * Decides for each file of a job whether to skip it, save it under its own path or save it under a
 * numbered one, and whether to resume. Forced numbering comes first, then a free path, then the
 * "all" choice, and only then the prompt. An answer can set the "all" choice, which settles later
 * files without asking. The number counter is shared by all files that go to the same folder in a
 * row.
 */
#include "main_program/engine/existing_file/existing_file_policy.h"

#include <filesystem>
#include <system_error>

#include "main_program/engine/existing_file/path_parts.h"
#include "shared/file_names/safe_file_name.h"

namespace harvexa {
namespace {

// Any entry counts, a folder or a dangling link too: saving there would not make a new file.
bool EntryExists(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the link itself instead of its target, and the error_code form keeps
    // a failed lookup from throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

ExistingFileDecision SkipDecision() {
    ExistingFileDecision skip;
    skip.skip = true;
    return skip;
}

}  // namespace

CExistingFilePolicy::CExistingFilePolicy(const ExistingFileSettings& settings, IFileExistsPrompt& prompt,
                                         IListingErrorReport& listing_errors)
    : placement_(NumberPlacementFromAddPrefix(settings.add_prefix)),
      always_number_(settings.always_use_prefix != 0),
      prompt_(prompt),
      listing_errors_(listing_errors) {
    switch (static_cast<SfAction>(settings.sf_action)) {
        case SfAction::AutoRenameAll: all_ = AllChoice::AutoRenameAll; break;
        case SfAction::OverwriteAll: all_ = AllChoice::OverwriteAll; break;
        case SfAction::SkipAll: all_ = AllChoice::SkipAll; break;
        case SfAction::ResumeAll: all_ = AllChoice::ResumeAll; break;
        default: all_ = AllChoice::None; break;
    }
}

ExistingFileDecision CExistingFilePolicy::DecideExistingFile(const std::string& requested_path,
                                                             const std::string& url) {
    const std::string local_path = SafeLocalPath(requested_path);
    // Done even for a file that needs no number, so the counter starts from the folder as it was
    // when the job first turned to it.
    ScanIfNewFolder(CPathParts(local_path).folder());
    // Numbers the file even when its path is free; neither the "all" choice nor the prompt is
    // consulted.
    if (always_number_) return Download(AutoRenamePath(local_path));
    if (!EntryExists(local_path)) return Download(local_path);
    switch (all_) {
        case AllChoice::SkipAll: return SkipDecision();
        case AllChoice::AutoRenameAll: return Download(AutoRenamePath(local_path));
        // Both keep the path; they differ in the resume flag, which Download takes from all_.
        case AllChoice::ResumeAll:
        case AllChoice::OverwriteAll: return Download(local_path);
        case AllChoice::None: break;
    }
    return ActOnAnswer(prompt_.Ask(FileExistsQuestion{local_path, url}), local_path);
}

std::string CExistingFilePolicy::AutoRenamePath(const std::string& local_path) {
    const CPathParts parts(local_path);
    ScanIfNewFolder(parts.folder());
    std::string numbered;
    // With a highest tag of 3 the first try is 4. The check is still needed because the scan
    // leaves out folders and hidden entries: if a folder holds the name with 4, the file gets 5.
    do {
        numbered = NumberedPath(parts, ++number_counter_, placement_);
    } while (EntryExists(numbered));
    return numbered;
}

// The counter belongs to its folder: numbers handed out keep rising while files go to the
// same folder, even when their files were never made.
void CExistingFilePolicy::ScanIfNewFolder(const std::string& folder) {
    // number_folder_ starts without a value, which equals no string, so the first call scans
    // whatever the folder. Only one folder is remembered: going from A to B and back scans A
    // again.
    if (number_folder_ == folder) return;
    number_counter_ = HighestNumberTag(folder, placement_, listing_errors_);
    number_folder_ = folder;
}

// Reads all_ and resume_this_, so ActOnAnswer must update both before it calls this.
ExistingFileDecision CExistingFilePolicy::Download(std::string local_path) const {
    return ExistingFileDecision{.skip = false,
                                .local_path = std::move(local_path),
                                .resume = all_ == AllChoice::ResumeAll || resume_this_};
}

ExistingFileDecision CExistingFilePolicy::ActOnAnswer(FileExistsAnswer answer, const std::string& local_path) {
    // Keeps its value until the next answer.
    resume_this_ = answer == FileExistsAnswer::TryResuming;
    // The choice is stored before the second switch acts on it, so Resume All already sets the
    // resume flag for the file that was asked about.
    switch (answer) {
        case FileExistsAnswer::SkipAll: all_ = AllChoice::SkipAll; break;
        case FileExistsAnswer::OverwriteAll: all_ = AllChoice::OverwriteAll; break;
        case FileExistsAnswer::AutoRenameAll: all_ = AllChoice::AutoRenameAll; break;
        case FileExistsAnswer::ResumeAll: all_ = AllChoice::ResumeAll; break;
        default: all_ = AllChoice::None; break;
    }
    switch (answer) {
        case FileExistsAnswer::Overwrite:
        case FileExistsAnswer::OverwriteAll:
        case FileExistsAnswer::TryResuming:
        case FileExistsAnswer::ResumeAll: return Download(local_path);
        case FileExistsAnswer::AutoRename:
        case FileExistsAnswer::AutoRenameAll: return Download(AutoRenamePath(local_path));
        default: return SkipDecision();
    }
}

}  // namespace harvexa
