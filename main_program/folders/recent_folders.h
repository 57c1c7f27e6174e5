#pragma once

#include <string>
#include <vector>

#include "shared/settings/app_profile.h"

namespace harvexa {

// The destination box's drop-down list: the folders of the last downloads, newest first,
// stored as "Folder0" (newest) to "Folder4" in the profile section "2.2".

// The stored list, read up to the first missing or empty value.
std::vector<std::string> LoadRecentFolders(const AppProfile& profile);

// `folders` with `used` moved (or added) to the front. Folders compare exactly, as the
// file system does, so "/Data/" and "/data/" are two folders.
std::vector<std::string> WithFolderFirst(std::vector<std::string> folders, const std::string& used);

// Writes the first five non-empty entries as "Folder0" onwards, then "Browse Dir" := `used`.
void StoreRecentFolders(const AppProfile& profile, const std::vector<std::string>& folders,
                        const std::string& used);

}  // namespace harvexa
