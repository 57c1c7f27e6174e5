/*
 * Loads, reorders and stores the recent folders as numbered profile values. Loading stops at the
 * first gap, so storing has to number its entries without one.
 */
#include "main_program/folders/recent_folders.h"

#include <algorithm>

#include "shared/settings/settings_names.h"

namespace harvexa {

std::vector<std::string> LoadRecentFolders(const AppProfile& profile)
{
    std::vector<std::string> folders;
    for (int n = 0; n < settings::kRecentFolderCount; ++n) {
        std::string folder =
            profile.GetProfileString(settings::kProfileSection, settings::RecentFolderName(n), "");
        if (folder.empty()) {
            break;
        }
        folders.push_back(std::move(folder));
    }
    return folders;
}

// Only the first match is removed, so a new folder makes the list one longer: five entries become
// six, and StoreRecentFolders then leaves out the last.
std::vector<std::string> WithFolderFirst(std::vector<std::string> folders, const std::string& used)
{
    const auto known = std::find(folders.begin(), folders.end(), used);
    if (known != folders.end()) {
        folders.erase(known);
    }
    folders.insert(folders.begin(), used);
    return folders;
}

void StoreRecentFolders(const AppProfile& profile, const std::vector<std::string>& folders,
                        const std::string& used)
{
    const std::size_t considered =
        std::min(folders.size(), static_cast<std::size_t>(settings::kRecentFolderCount));
    // Counts separately from i to close gaps: "/a/", "", "/b/" are stored as numbers 0 and 1,
    // where numbering by i would hide "/b/" from LoadRecentFolders.
    int stored = 0;
    for (std::size_t i = 0; i < considered; ++i) {
        if (folders[i].empty()) {
            continue;
        }
        profile.WriteProfileString(settings::kProfileSection, settings::RecentFolderName(stored), folders[i]);
        ++stored;
    }
    profile.WriteProfileString(settings::kProfileSection, settings::kBrowseDir, used);
}

}  // namespace harvexa
