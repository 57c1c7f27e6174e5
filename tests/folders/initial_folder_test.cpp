/*
 * Checks where the destination text and the folder tree start, depending on the stored browse
 * folder and on whether a documents folder can be had.
 */
#include "main_program/folders/initial_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shared/settings/settings_names.h"
#include "tests/folders/home_folder_fixture.h"

namespace harvexa {
namespace {

class InitialFolder : public test::HomeFolderFixture {
protected:
    // Constructed before SetUp redirects HOME and XDG_CONFIG_HOME, so both variables still have
    // their outer values at this point.
    AppProfile profile_ = MainProgramProfile();

    void StoreBrowseDir(const std::string& folder)
    {
        profile_.WriteProfileString(settings::kProfileSection, settings::kBrowseDir, folder);
    }
};

TEST_F(InitialFolder, DestinationTextIsBrowseDirOrEmpty)
{
    EXPECT_EQ("", InitialDestinationText(profile_));
    StoreBrowseDir("/srv/files/");
    EXPECT_EQ("/srv/files/", InitialDestinationText(profile_));
}

TEST_F(InitialFolder, TreeStartsInTheDocumentsFolderWhichIsCreated)
{
    const std::string documents = Home() + "/Documents";
    // The folder has to be absent first, or the last check would not show that InitialTreeFolder
    // created it.
    ASSERT_FALSE(std::filesystem::exists(documents));

    EXPECT_EQ(documents, InitialTreeFolder(profile_));
    EXPECT_TRUE(std::filesystem::is_directory(documents));
}

TEST_F(InitialFolder, TreeStartsInBrowseDirWhenOneIsStored)
{
    StoreBrowseDir("/srv/files/");
    EXPECT_EQ("/srv/files/", InitialTreeFolder(profile_));
}

TEST_F(InitialFolder, WithoutDocumentsFolderTheTreeStartsAtHomeAndIgnoresBrowseDir)
{
    // A documents folder below a plain file can be neither found nor created.
    std::ofstream(Home() + "/blocker") << "x";
    // The parent must exist before the next line, because an ofstream creates a file but not the
    // folders above it.
    std::filesystem::create_directories(Home() + "/.config");
    std::ofstream(Home() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/blocker/Documents\"\n";
    StoreBrowseDir("/srv/files/");

    // A documents folder that cannot be had outranks the stored browse folder, which the
    // destination text would still show.
    EXPECT_EQ(Home() + "/", InitialTreeFolder(profile_));
}

}  // namespace
}  // namespace harvexa
