/*
 * Finds the highest number tag among a folder's files, so that numbering can go on above it.
 * ListFiles must run before the highest tag is asked for, since that works on the kept names only.
 * After a broken listing those names are cleared, which makes the result 0.
 */
#include "main_program/engine/existing_file/folder_number_scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

namespace harvexa {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool IsFolder(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    // Only an unknown type or a link costs a further lookup. The flag 0 follows links, so a link
    // to a folder counts as a folder and a dangling one as a file.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat info;
    return fstatat(dirfd(dir), entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

CFolderNumberScan::CFolderNumberScan(std::string folder, NumberPlacement placement)
    : folder_(std::move(folder)), placement_(placement) {}

bool CFolderNumberScan::ListFiles() {
    file_names_.clear();
    error_message_.clear();
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder_.c_str()));
    if (!dir) return true;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared every round because the lookup in IsFolder may have set it.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) break;
        if (entry->d_name[0] == '.' || IsFolder(dir.get(), *entry)) continue;
        file_names_.emplace_back(entry->d_name);
    }
    if (errno != 0) {
        error_message_ = std::system_category().message(errno);
        file_names_.clear();
        return false;
    }
    return true;
}

int CFolderNumberScan::HighestNumberTag() const {
    int highest = 0;
    for (const std::string& name : file_names_) {
        // Names without a tag count as 0: "[0007] a.zip" and "b.zip" give 7.
        highest = std::max(highest, NumberTagOf(name, placement_).value_or(0));
    }
    return highest;
}

int HighestNumberTag(const std::string& folder, NumberPlacement placement, IListingErrorReport& report) {
    CFolderNumberScan scan(folder, placement);
    if (!scan.ListFiles()) report.ShowListingError(scan.error_message());
    return scan.HighestNumberTag();
}

}  // namespace harvexa
