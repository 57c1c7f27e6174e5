/*
 * Checks that ExistingFileSettings::Read takes its three values from the current user's settings
 * key, with 0 for a missing one.
 */
#include <gtest/gtest.h>

#include "main_program/engine/existing_file/existing_file_settings.h"
#include "shared/settings/registry_key.h"

namespace harvexa {
namespace {

TEST(ExistingFileSettingsTest, MissingValuesReadAsZero) {
    // Removes values stored earlier, so that the zeros below come from missing values.
    RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, settings::kSettingsKeyPath);
    const ExistingFileSettings read = ExistingFileSettings::Read();
    EXPECT_EQ(0u, read.sf_action);
    EXPECT_EQ(0u, read.add_prefix);
    EXPECT_EQ(0u, read.always_use_prefix);
}

TEST(ExistingFileSettingsTest, ReadsTheStoredValues) {
    const RegistryKey key(reg::Root::CurrentUser, settings::kSettingsKeyPath);
    ASSERT_TRUE(key.WriteDword(settings::kSfAction, 3));
    ASSERT_TRUE(key.WriteDword(settings::kAddPrefix, 1));
    // 7 must come back as 7, which shows that Read does not reduce the value to 0 or 1.
    ASSERT_TRUE(key.WriteDword(settings::kAlwaysUsePrefix, 7));
    const ExistingFileSettings read = ExistingFileSettings::Read();
    EXPECT_EQ(3u, read.sf_action);
    EXPECT_EQ(1u, read.add_prefix);
    EXPECT_EQ(7u, read.always_use_prefix);
    key.DeleteKeyTree();
}

}  // namespace
}  // namespace harvexa
