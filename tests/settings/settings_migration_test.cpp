/*
 * Follows settings from the keys of older versions into the current one: choosing a source key,
 * copying a fixed list of values, setting the done mark and deleting the old keys. The tests fill
 * old keys by hand, run the migration and then read the current key. CPDONE steers both ends: in
 * an old key it makes that key eligible as source, and in the current key it stops a further
 * migration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "shared/settings/registry_key.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/settings_migration.h"
#include "shared/settings/settings_names.h"
#include "tests/registry/fresh_store.h"

namespace harvexa {
namespace {

using namespace settings;

constexpr const char* kOldKeys[] = {kOldKeyPath10, kOldKeyPath12, kOldKeyPath20, kOldKeyPath21};
// Used as a default that no test stores, so reading it back means that the value is missing.
constexpr std::uint32_t kAbsent = 0xABCDEFu;

// The order counts here and in the next list: the test of the full copy compares it with the order
// in which the values are enumerated.
const std::vector<std::string> kCopiedTexts = {kBrowseDir, kFilter,    "Folder0", "Folder1", "Folder2",       "Folder3",
                                               "Folder4",  kProxyName, kExpPath,  kImpPath,  kListFileName, kWavePath};
const std::vector<std::string> kCopiedNumbers = {kDownloadType, kFilterOn, kOptionsOn, kProxyPort, kProxyType, kSfAction,
                                                 kSfnaOn,       kStatusOn, kPopNotOn,  kWavNotOn,  kAlwaysUsePrefix, kAddPrefix};
// These are put in the old key as well, to show that the copy works from a list and does not take
// whatever it finds.
const std::vector<std::string> kNotCopied = {kGraterOn, kGraterSize, kGraterType, kSmallerOn, kSmallerSize, kSmallerType};

RegistryKey Old(const char* path) { return RegistryKey(reg::Root::CurrentUser, path); }

bool KeyExists(const char* path) {
    reg::ScopedKey key;
    return reg::RegOpenKeyEx(reg::kHkeyCurrentUser, path, key.receive()) == reg::kErrorSuccess;
}

// Gives the names in enumeration order, ending at the first index that fails. A missing key gives
// an empty list, the same as a key without values.
std::vector<std::string> SettingsValueNames() {
    reg::ScopedKey key;
    std::vector<std::string> names;
    if (reg::RegOpenKeyEx(reg::kHkeyCurrentUser, kSettingsKeyPath, key.receive()) != reg::kErrorSuccess) return names;
    std::string name;
    for (std::uint32_t i = 0; reg::RegEnumValue(key.get(), i, &name, nullptr, nullptr) == reg::kErrorSuccess; ++i) {
        names.push_back(name);
    }
    return names;
}

class SettingsMigrationTest : public testing::Test {
protected:
    test::FreshStore store_;
};

TEST_F(SettingsMigrationTest, SourceIsTheNewestOldKeyWhoseCpdoneIsExactlyOne) {
    struct SourceCase {
        const char* name;
        std::vector<std::pair<const char*, std::uint32_t>> cpdone;
        const char* source;
    };
    // Old keys are tried from 2.1 downwards and only a mark of exactly 1 counts. With 2 in 2.1 and
    // 1 in 2.0 the source is 2.0; 0 and 0xFFFFFFFF both fail. When none qualifies, 1.0 is named
    // even if it does not exist.
    const SourceCase kCases[] = {
        {"no old key", {}, kOldKeyPath10},
        {"2.1 done", {{kOldKeyPath21, 1}, {kOldKeyPath20, 1}}, kOldKeyPath21},
        {"2.1 not exactly 1", {{kOldKeyPath21, 2}, {kOldKeyPath20, 1}}, kOldKeyPath20},
        {"only 1.2 done", {{kOldKeyPath12, 1}, {kOldKeyPath10, 1}}, kOldKeyPath12},
        {"none done", {{kOldKeyPath21, 0}, {kOldKeyPath12, 0xFFFFFFFFu}}, kOldKeyPath10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A store for each case keeps the marks of earlier cases from deciding later ones.
        test::FreshStore store;
        for (const auto& [path, value] : c.cpdone) ASSERT_TRUE(Old(path).WriteDword(kCpDone, value));
        EXPECT_STREQ(c.source, ChooseMigrationSource());
    }
}

TEST_F(SettingsMigrationTest, CopiesTheListedValuesOnlyThenMarksDoneAndDeletesEveryOldKey) {
    const RegistryKey source = Old(kOldKeyPath21);
    ASSERT_TRUE(source.WriteDword(kCpDone, 1));
    for (const auto& name : kCopiedTexts) ASSERT_TRUE(source.WriteString(name, "old " + name));
    // Each number differs (100, 101 and so on), so values copied under each other's names would be
    // noticed.
    for (std::size_t i = 0; i < kCopiedNumbers.size(); ++i) ASSERT_TRUE(source.WriteDword(kCopiedNumbers[i], 100 + i));
    for (const auto& name : kNotCopied) ASSERT_TRUE(source.WriteDword(name, 7));
    // A subkey makes sure that old keys are deleted as whole trees. The 1.0 folder below must lose
    // against the one from 2.1, as only one source is copied.
    ASSERT_TRUE(RegistryKey::WriteString(reg::Root::CurrentUser, std::string(kOldKeyPath21) + "\\Nested", "x", "y"));
    ASSERT_TRUE(Old(kOldKeyPath10).WriteString(kBrowseDir, "/from/1.0/"));

    EXPECT_TRUE(MigrateSettingsIfNeeded());

    const RegistryKey current = SettingsKey();
    for (const auto& name : kCopiedTexts) {
        SCOPED_TRACE(name);
        EXPECT_EQ("old " + name, current.ReadString(name, "absent"));
    }
    for (std::size_t i = 0; i < kCopiedNumbers.size(); ++i) {
        SCOPED_TRACE(kCopiedNumbers[i]);
        EXPECT_EQ(100 + i, current.ReadDword(kCopiedNumbers[i], kAbsent));
    }
    for (const auto& name : kNotCopied) {
        SCOPED_TRACE(name);
        EXPECT_EQ(kAbsent, current.ReadDword(name, kAbsent));
    }
    EXPECT_EQ(1u, current.ReadDword(kCpDone, 0));
    std::vector<std::string> copy_order = kCopiedTexts;
    copy_order.insert(copy_order.end(), kCopiedNumbers.begin(), kCopiedNumbers.end());
    copy_order.push_back(kCpDone);
    // Comparing the complete list also catches a value too many, which reading by name would miss.
    EXPECT_EQ(copy_order, SettingsValueNames()) << "texts first, then numbers, then the done mark, each in table order";
    for (const char* old_key : kOldKeys) {
        SCOPED_TRACE(old_key);
        EXPECT_FALSE(KeyExists(old_key));
    }
}

TEST_F(SettingsMigrationTest, ValuesEqualToTheirSentinelAreNotCopied) {
    ASSERT_TRUE(SettingsKey().WriteString(kFilter, "zip;"));
    ASSERT_TRUE(SettingsKey().WriteDword(kProxyPort, 3128));
    const RegistryKey source = Old(kOldKeyPath10);
    // Text equal to the sentinel counts as missing, so "zip;" stays. The comparison minds case:
    // "Marbleta05" is ordinary text and is copied. Likewise 4294967279 is held back and 3128
    // stays, while 4294967278, one less, is copied.
    ASSERT_TRUE(source.WriteString(kFilter, "marbleta05"));
    ASSERT_TRUE(source.WriteString(kWavePath, "Marbleta05"));
    ASSERT_TRUE(source.WriteDword(kProxyPort, 4294967279u));
    ASSERT_TRUE(source.WriteDword(kSfAction, 4294967278u));

    MigrateOldSettings(kOldKeyPath10);

    EXPECT_EQ("zip;", SettingsKey().ReadString(kFilter, ""));
    EXPECT_EQ("Marbleta05", SettingsKey().ReadString(kWavePath, ""));
    EXPECT_EQ(3128u, SettingsKey().ReadDword(kProxyPort, 0));
    EXPECT_EQ(4294967278u, SettingsKey().ReadDword(kSfAction, 0));
}

TEST_F(SettingsMigrationTest, WithoutADoneMarkTheSourceIs10AndOtherOldValuesAreLost) {
    ASSERT_TRUE(Old(kOldKeyPath12).WriteString(kFilter, "from 1.2"));
    ASSERT_TRUE(Old(kOldKeyPath10).WriteString(kBrowseDir, "/from/1.0/"));
    // A value already in the current key does not win: the copy from 1.0 replaces it. The filter
    // in 1.2 is never read, yet its key is deleted with the others.
    ASSERT_TRUE(SettingsKey().WriteString(kBrowseDir, "/set/before/migration/"));

    EXPECT_TRUE(MigrateSettingsIfNeeded());

    EXPECT_EQ("/from/1.0/", SettingsKey().ReadString(kBrowseDir, ""));
    EXPECT_EQ("absent", SettingsKey().ReadString(kFilter, "absent"));
    EXPECT_FALSE(KeyExists(kOldKeyPath12));
    EXPECT_FALSE(KeyExists(kOldKeyPath10));
}

TEST_F(SettingsMigrationTest, FirstStartWithoutOldVersionsWritesOnlyTheDoneMark) {
    EXPECT_TRUE(MigrateSettingsIfNeeded());
    EXPECT_EQ(std::vector<std::string>{kCpDone}, SettingsValueNames());
    EXPECT_EQ(1u, SettingsKey().ReadDword(kCpDone, 0));
    // The first call wrote the mark even though there was nothing to copy, so the second has
    // nothing left to do.
    EXPECT_FALSE(MigrateSettingsIfNeeded());
}

TEST_F(SettingsMigrationTest, AnyNonZeroDoneMarkSkipsTheMigration) {
    // Looser than the test for a source key: here 5 is enough, and the old key then stays
    // untouched.
    ASSERT_TRUE(SettingsKey().WriteDword(kCpDone, 5));
    ASSERT_TRUE(Old(kOldKeyPath10).WriteString(kFilter, "old"));
    EXPECT_FALSE(MigrateSettingsIfNeeded());
    EXPECT_TRUE(KeyExists(kOldKeyPath10));
    EXPECT_EQ("absent", SettingsKey().ReadString(kFilter, "absent"));
}

}  // namespace
}  // namespace harvexa
