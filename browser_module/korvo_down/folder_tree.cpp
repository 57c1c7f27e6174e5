#include "browser_module/korvo_down/folder_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace harvexa::browser {

namespace {

bool IsReadOnly(const struct stat& status) { return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Entries are opened relative to their folder's descriptor, so a folder renamed or swapped
// for a link while it is emptied never leads the deletion elsewhere.
void DeleteEntries(int folder) {
    DIR* listing = fdopendir(folder);
    if (listing == nullptr) {
        close(folder);
        return;
    }
    while (dirent* entry = readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat status {};
        if (fstatat(dirfd(listing), name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(status.st_mode)) {
            const int subfolder = openat(dirfd(listing), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (subfolder >= 0) DeleteEntries(subfolder);
            unlinkat(dirfd(listing), name, AT_REMOVEDIR);
        } else if (!IsReadOnly(status) || S_ISLNK(status.st_mode)) {
            unlinkat(dirfd(listing), name, 0);
        }
    }
    closedir(listing);
}

}  // namespace

bool DeleteFolderTree(const std::string& path) {
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return false;
    DeleteEntries(folder);
    return rmdir(path.c_str()) == 0;
}

}  // namespace harvexa::browser
