/*
 * Checks the recent-folder list by its round trip: load it from the profile, put the used folder
 * first, store it and load it again. The profile holds the list as values numbered from Folder0,
 * read up to the first missing or empty one, and keeps the folder used last under a name of its
 * own.
 */
#include "main_program/folders/recent_folders.h"

#include <gtest/gtest.h>

#include "shared/settings/settings_names.h"

namespace harvexa {
namespace {

using Folders = std::vector<std::string>;

std::string Stored(const AppProfile& profile, const std::string& name)
{
    // The default text keeps a value that was never written apart from one stored as an empty
    // string.
    return profile.GetProfileString(settings::kProfileSection, name, "<absent>");
}

// What one "Download Selected" does to the list and the store.
Folders UseFolder(const AppProfile& profile, const Folders& shown, const std::string& used)
{
    Folders updated = WithFolderFirst(shown, used);
    // The used folder is passed a second time because it is also stored as the browse folder,
    // outside the list.
    StoreRecentFolders(profile, updated, used);
    return updated;
}

TEST(RecentFolders, NothingStoredGivesAnEmptyListThenTheFirstFolder)
{
    const AppProfile profile = MainProgramProfile();
    EXPECT_TRUE(LoadRecentFolders(profile).empty());

    UseFolder(profile, LoadRecentFolders(profile), "/home/a/Downloads/");

    EXPECT_EQ(Folders{"/home/a/Downloads/"}, LoadRecentFolders(profile));
    EXPECT_EQ("/home/a/Downloads/", Stored(profile, settings::kBrowseDir));
    EXPECT_EQ("<absent>", Stored(profile, "Folder1"));
}

TEST(RecentFolders, SixFoldersKeepTheFiveNewest)
{
    const AppProfile profile = MainProgramProfile();
    Folders shown;
    // Six rounds are one more than the list holds, so /A/, the oldest, drops out. Each round
    // reloads the list, so the limit is tested through the store.
    for (const char* folder : {"/A/", "/B/", "/C/", "/D/", "/E/", "/F/"}) {
        shown = UseFolder(profile, LoadRecentFolders(profile), folder);
    }
    EXPECT_EQ((Folders{"/F/", "/E/", "/D/", "/C/", "/B/"}), LoadRecentFolders(profile));
    EXPECT_EQ("/F/", Stored(profile, settings::kBrowseDir));
}

TEST(RecentFolders, AFolderUsedAgainMovesToTheTop)
{
    const AppProfile profile = MainProgramProfile();
    // The second /A/ replaces the first instead of joining it: three entries come back, not four.
    for (const char* folder : {"/A/", "/B/", "/C/", "/A/"}) {
        UseFolder(profile, LoadRecentFolders(profile), folder);
    }
    EXPECT_EQ((Folders{"/A/", "/C/", "/B/"}), LoadRecentFolders(profile));
}

TEST(RecentFolders, FoldersDifferingInLetterCaseAreTwoFolders)
{
    const AppProfile profile = MainProgramProfile();
    UseFolder(profile, {}, "/Data/");
    // Names are compared exactly, as on a case-sensitive file system, so /Data/ is kept as a
    // separate entry and just moves down.
    UseFolder(profile, LoadRecentFolders(profile), "/data/");
    EXPECT_EQ((Folders{"/data/", "/Data/"}), LoadRecentFolders(profile));
}

TEST(RecentFolders, LoadingStopsAtTheFirstMissingValue)
{
    const AppProfile profile = MainProgramProfile();
    profile.WriteProfileString(settings::kProfileSection, "Folder0", "/zero/");
    profile.WriteProfileString(settings::kProfileSection, "Folder1", "/one/");
    // With no Folder2 in the store, /three/ lies behind a gap and must not be loaded.
    profile.WriteProfileString(settings::kProfileSection, "Folder3", "/three/");
    EXPECT_EQ((Folders{"/zero/", "/one/"}), LoadRecentFolders(profile));

    // An empty value ends the list just as a missing one does, although Folder3 still follows it.
    profile.WriteProfileString(settings::kProfileSection, "Folder2", "");
    EXPECT_EQ((Folders{"/zero/", "/one/"}), LoadRecentFolders(profile));
}

TEST(RecentFolders, EmptyEntriesAreNotStoredAndDoNotLeaveGaps)
{
    const AppProfile profile = MainProgramProfile();
    // Loading would stop at an empty Folder1 and hide /old/, so the blank entry is skipped and
    // /old/ takes its number.
    StoreRecentFolders(profile, {"/new/", "", "/old/"}, "/new/");
    EXPECT_EQ((Folders{"/new/", "/old/"}), LoadRecentFolders(profile));
}

}  // namespace
}  // namespace harvexa
