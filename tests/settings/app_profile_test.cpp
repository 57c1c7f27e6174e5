/*
 * Holds the section-based profile calls against direct access to the settings key: what is written
 * through one must come back through the other, because both end at the same registry key. The
 * remaining cases fix what a profile answers when a value is missing or when no registry key was
 * set.
 */
#include <gtest/gtest.h>

#include "shared/settings/app_profile.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"
#include "tests/registry/fresh_store.h"

namespace harvexa {
namespace {

using namespace settings;

class AppProfileTest : public testing::Test {
protected:
    test::FreshStore store_;
    const AppProfile profile_ = MainProgramProfile();
};

TEST_F(AppProfileTest, SectionOfTheStartUpProfileIsTheSettingsKey) {
    EXPECT_EQ(kSettingsKeyPath, profile_.SectionPath(kProfileSection));
    // A profile name adds a path component between registry key and section, so this profile
    // reaches another key than the start-up one.
    AppProfile named;
    named.SetRegistryKey(kProfileRegistryKey);
    named.SetProfileName("Harvexa");
    EXPECT_EQ("Software\\KorvoComputers\\Download Harvexa\\Harvexa\\2.2", named.SectionPath(kProfileSection));
}

TEST_F(AppProfileTest, ValuesWrittenThroughOnePathAreReadThroughTheOther) {
    ASSERT_TRUE(profile_.WriteProfileString(kProfileSection, kBrowseDir, "/home/u/Downloads/"));
    ASSERT_TRUE(profile_.WriteProfileInt(kProfileSection, kProxyPort, 3128));
    EXPECT_EQ("/home/u/Downloads/", SettingsKey().ReadString(kBrowseDir, ""));
    EXPECT_EQ(3128u, SettingsKey().ReadDword(kProxyPort, kDefaultProxyPort));

    ASSERT_TRUE(SettingsKey().WriteString(RecentFolderName(0), "/srv/files/"));
    ASSERT_TRUE(SettingsKey().WriteDword(kDownloadType, 1));
    // RecentFolderName(0) is spelled "Folder0"; the lower-case name finds it because value names
    // ignore case.
    EXPECT_EQ("/srv/files/", profile_.GetProfileString(kProfileSection, "folder0", ""));
    EXPECT_EQ(1u, profile_.GetProfileInt(kProfileSection, kDownloadType, 0));
}

TEST_F(AppProfileTest, MissingValuesGiveTheDefaultWithoutCreatingTheKey) {
    EXPECT_EQ("", profile_.GetProfileString(kProfileSection, kProxyName, ""));
    EXPECT_EQ(kDefaultProxyType, profile_.GetProfileInt(kProfileSection, kProxyType, kDefaultProxyType));
    // The default is signed but the result unsigned, so -1 comes back as 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFFFu, profile_.GetProfileInt(kProfileSection, kProxyType, -1));
    EXPECT_EQ(1u, SettingsKey().ReadDword("probe", 1));
    reg::ScopedKey key;
    EXPECT_EQ(reg::kErrorFileNotFound, reg::RegOpenKeyEx(reg::kHkeyCurrentUser, kSettingsKeyPath, key.receive()));
}

TEST_F(AppProfileTest, WithoutARegistryKeyNothingIsReadOrWritten) {
    ASSERT_TRUE(SettingsKey().WriteDword(kProxyPort, 1));
    const AppProfile unset;
    // The stored 1 must stay out of reach: the read gives its default and the refused write leaves
    // it alone.
    EXPECT_EQ(8080u, unset.GetProfileInt(kProfileSection, kProxyPort, 8080));
    EXPECT_FALSE(unset.WriteProfileInt(kProfileSection, kProxyPort, 2));
    EXPECT_EQ(1u, SettingsKey().ReadDword(kProxyPort, 0));
}

}  // namespace
}  // namespace harvexa
