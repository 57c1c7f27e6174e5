/*
 * Pins how RegistryKey reads and writes the settings key: names, defaults, stored types,
 * conversion of odd data, tree deletion and behaviour on a damaged or unreadable store. Most
 * checks go through SettingsKey(), while raw registry calls prepare data that RegistryKey would
 * not write itself or inspect what it stored. Reads never report an error; they fall back to a
 * value, whereas writes return false and DeleteKeyTree returns an error code. The tests therefore
 * look at the store from both sides to tell a default from a stored value.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "shared/settings/registry_key.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"
#include "shared/settings/short_setting.h"
#include "tests/registry/fresh_store.h"
#include "tests/registry/unreadable_store.h"

namespace harvexa {
namespace {

using namespace settings;

class RegistryKeyTest : public testing::Test {
protected:
    // Stores raw bytes of any type, as an older version or another program might have.
    static void StoreRaw(std::string_view name, std::uint32_t type, const std::vector<std::uint8_t>& data) {
        // ASSERT_EQ needs a function returning void and leaves only this helper, so after a failed
        // store the calling test still runs on with the failure recorded.
        reg::ScopedKey key;
        ASSERT_EQ(reg::kErrorSuccess, reg::RegCreateKeyEx(reg::kHkeyCurrentUser, kSettingsKeyPath, key.receive()));
        ASSERT_EQ(reg::kErrorSuccess, reg::RegSetValueEx(key.get(), name, type, data.data(), static_cast<std::uint32_t>(data.size())));
    }

    // Opens without creating, so asking leaves no key behind. Every open error counts as absent,
    // not only a missing key.
    static bool KeyExists(std::string_view path) {
        reg::ScopedKey key;
        return reg::RegOpenKeyEx(reg::kHkeyCurrentUser, path, key.receive()) == reg::kErrorSuccess;
    }

    test::FreshStore store_;
};

TEST_F(RegistryKeyTest, FreshUserReadsEveryDefaultAndReadingWritesNothing) {
    struct NumberCase {
        const char* name;
        const char* spelled;
        std::uint32_t fallback;
        std::uint32_t expected;
    };
    // Names and defaults are repeated as literals so that a changed constant fails here; comparing
    // constants with themselves would let it pass, although users' stored values would no longer
    // be found or their defaults would shift.
    const NumberCase kNumbers[] = {
        {kFilterOn, "FilterON", kDefaultFilterOn, 0},
        {kStatusOn, "StatusON", kDefaultStatusOn, 1},
        {kOptionsOn, "OptionsON", kDefaultOptionsOn, 0},
        {kSfnaOn, "SFNAON", kDefaultSfnaOn, 0},
        {kDownloadType, "Download Type", kDefaultDownloadType, 0},
        {kProxyType, "Proxy Type", kDefaultProxyType, 1},
        {kProxyPort, "Proxy Port", kDefaultProxyPort, 8080},
        {kSfAction, "SF Action", kDefaultSfAction, 0},
        {kAddPrefix, "AddPrefix", kDefaultAddPrefix, 0},
        {kAlwaysUsePrefix, "AlwaysUsePrefix", kDefaultAlwaysUsePrefix, 0},
        {kGraterOn, "Grater On", kDefaultGraterOn, 0},
        {kGraterSize, "Grater Size", kDefaultGraterSize, 250},
        {kGraterType, "Grater Type", kDefaultGraterType, 1},
        {kSmallerOn, "Smaller On", kDefaultSmallerOn, 0},
        {kSmallerSize, "Smaller Size", kDefaultSmallerSize, 1},
        {kSmallerType, "Smaller Type", kDefaultSmallerType, 0},
        {kPopNotOn, "PopNotON", kDefaultPopNotOn, 1},
        {kWavNotOn, "WavNotON", kDefaultWavNotOn, 0},
        {kCpDone, "CPDONE", kDefaultCpDone, 0},
    };
    const RegistryKey key = SettingsKey();
    for (const auto& c : kNumbers) {
        SCOPED_TRACE(c.spelled);
        EXPECT_STREQ(c.spelled, c.name);
        EXPECT_EQ(c.expected, c.fallback);
        EXPECT_EQ(c.expected, key.ReadDword(c.name, c.fallback));
    }

    struct TextCase {
        std::string name;
        const char* spelled;
        std::string fallback;
        const char* expected;
    };
    // The last recent folder is reached through kRecentFolderCount - 1, so "Folder4" also fixes
    // the count at five.
    const TextCase kTexts[] = {
        {kListFileName, "ListFileName", kDefaultListFileName, "HarvexaFileLinks.txt"},
        {kWavePath, "Wave Path", kBuiltInWavePath, "harvexaalarm.wav"},
        {kBrowseDir, "Browse Dir", "", ""},
        {RecentFolderName(0), "Folder0", "", ""},
        {RecentFolderName(kRecentFolderCount - 1), "Folder4", "", ""},
        {kExpPath, "ExpPath", "", ""},
        {kImpPath, "ImpPath", "", ""},
        {kFilter, "Filter", "", ""},
        {kProxyName, "Proxy Name", "", ""},
    };
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.spelled);
        EXPECT_EQ(c.spelled, c.name);
        EXPECT_EQ(c.expected, c.fallback);
        EXPECT_EQ(c.expected, key.ReadString(c.name, c.fallback));
    }

    EXPECT_STREQ("Software\\KorvoComputers\\Download Harvexa\\2.2", kSettingsKeyPath);
    // Looks at the parent rather than the settings key itself, since a read that created only part
    // of the path would also break the rule.
    EXPECT_FALSE(KeyExists("Software\\KorvoComputers"));
}

TEST_F(RegistryKeyTest, WriteCreatesTheKeyWithItsParentsAndStoresWin32Types) {
    const RegistryKey key = SettingsKey();
    ASSERT_TRUE(key.WriteString(kProxyName, "proxy.local"));
    ASSERT_TRUE(key.WriteDword(kProxyPort, 3128));

    reg::ScopedKey opened;
    ASSERT_EQ(reg::kErrorSuccess, reg::RegOpenKeyEx(reg::kHkeyCurrentUser, kSettingsKeyPath, opened.receive()));
    std::uint8_t data[32] = {};
    // Goes in as the capacity of the buffer and comes out as the number of bytes stored.
    std::uint32_t size = sizeof data;
    std::uint32_t type = reg::kRegNone;
    ASSERT_EQ(reg::kErrorSuccess, reg::RegQueryValueEx(opened.get(), kProxyName, &type, data, &size));
    EXPECT_EQ(reg::kRegSz, type);
    EXPECT_EQ(12u, size);  // the NUL is counted
    // The query above left 12 in size; without the reset the next call would be told of a 12-byte
    // buffer.
    size = sizeof data;
    ASSERT_EQ(reg::kErrorSuccess, reg::RegQueryValueEx(opened.get(), kProxyPort, &type, data, &size));
    EXPECT_EQ(reg::kRegDword, type);
    // 3128 is 0x0C38, stored lowest byte first: 38 0C 00 00.
    EXPECT_EQ((std::vector<std::uint8_t>{0x38, 0x0c, 0, 0}), std::vector<std::uint8_t>(data, data + size));
}

TEST_F(RegistryKeyTest, NamesAndPathsIgnoreLetterCase) {
    ASSERT_TRUE(SettingsKey().WriteDword(kSfAction, 3));
    // Path and value names differ from the constants only in case. The write through this spelling
    // must replace the value and not add a second one, which the last read through the usual
    // spelling shows.
    const RegistryKey other_spelling(reg::Root::CurrentUser, "SOFTWARE\\korvocomputers\\download harvexa\\2.2");
    EXPECT_EQ(3u, other_spelling.ReadDword("sf action", 0));
    ASSERT_TRUE(other_spelling.WriteDword("SF ACTION", 4));
    EXPECT_EQ(4u, SettingsKey().ReadDword(kSfAction, 0));
}

TEST_F(RegistryKeyTest, NumbersAreUnsigned32BitAndShortPropertiesAreSignExtended) {
    const RegistryKey key = SettingsKey();
    ASSERT_TRUE(key.WriteDword(kGraterSize, 0xFFFFFFFFu));
    EXPECT_EQ(0xFFFFFFFFu, key.ReadDword(kGraterSize, 0));

    struct ShortCase {
        std::int16_t property;
        std::uint32_t stored;
    };
    // A short is widened with its sign. 40000 does not fit in 16 bits and becomes 40000 - 65536 =
    // -25536, stored as 4294967296 - 25536 = 4294941760. Reading takes the low 16 bits back, so
    // each property survives the round trip.
    const ShortCase kCases[] = {{8080, 8080}, {0, 0}, {-1, 0xFFFFFFFFu}, {static_cast<std::int16_t>(40000), 4294941760u}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.property);
        ASSERT_TRUE(key.WriteDword(kProxyPort, StoredFromShort(c.property)));
        EXPECT_EQ(c.stored, key.ReadDword(kProxyPort, 0));
        EXPECT_EQ(c.property, ShortFromStored(key.ReadDword(kProxyPort, 0)));
    }
    // 32768 turns into -32768, the lowest short, and is stored as 4294967296 - 32768 = 4294934528.
    // Stored forms of negative shorts thus start at this number.
    EXPECT_GE(StoredFromShort(static_cast<std::int16_t>(32768)), 4294934528u);
}

TEST_F(RegistryKeyTest, WrongTypesAreTakenAsTheirRawBytes) {
    struct RawCase {
        const char* what;
        std::uint32_t type;
        std::vector<std::uint8_t> data;
        std::uint32_t as_number;
        std::string as_text;
    };
    // The type is ignored on reading. As a number, up to four bytes are taken lowest first and the
    // lacking ones are zero: 'a', 'b', 0 gives 0x61 + 0x62 * 256 = 0x6261, and no bytes give 0.
    // Five bytes do not fit, so the default 777 is returned. As text, the bytes run to the first
    // NUL or to the end of the data, so a missing NUL does no harm and empty data is empty text,
    // not the default.
    const RawCase kCases[] = {
        {"text read as number", reg::kRegSz, {'a', 'b', 0}, 0x006261, "ab"},
        {"number read as text", reg::kRegDword, {'A', 0, 0, 0}, 0x41, "A"},
        {"two bytes", reg::kRegBinary, {0x34, 0x12}, 0x1234, "\x34\x12"},
        {"longer than four bytes", reg::kRegBinary, {'1', '2', '3', '4', '5'}, 777, "12345"},
        {"text stored without its NUL", reg::kRegSz, {'z', 'i', 'p'}, 0x70697a, "zip"},
        {"empty", reg::kRegSz, {}, 0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        StoreRaw("Raw", c.type, c.data);
        EXPECT_EQ(c.as_number, SettingsKey().ReadDword("Raw", 777));
        EXPECT_EQ(c.as_text, SettingsKey().ReadString("Raw", "fallback"));
    }
}

TEST_F(RegistryKeyTest, PresentButEmptyTextIsNotReplacedByTheDefault) {
    // The default stands in for a missing value only; a user who cleared the filter must not get
    // it back.
    ASSERT_TRUE(SettingsKey().WriteString(kFilter, ""));
    EXPECT_EQ("", SettingsKey().ReadString(kFilter, "zip;exe;"));
}

TEST_F(RegistryKeyTest, WithoutARootReadsGiveZeroOrEmptyAndWritesFail) {
    // A key without a root ignores the caller's default and answers 0 or empty text, unlike a
    // missing value. Once SetRoot is called, the same object gives the default 8080 again, as the
    // refused write stored nothing.
    RegistryKey key;
    key.SetPath(kSettingsKeyPath);
    EXPECT_EQ(0u, key.ReadDword(kProxyPort, 8080));
    EXPECT_EQ("", key.ReadString(kWavePath, kBuiltInWavePath));
    EXPECT_FALSE(key.WriteDword(kProxyPort, 1));
    EXPECT_FALSE(key.WriteString(kWavePath, "x"));
    key.SetRoot(reg::Root::CurrentUser);
    EXPECT_EQ(8080u, key.ReadDword(kProxyPort, 8080));
}

TEST_F(RegistryKeyTest, DeleteKeyTreeOfAMissingKeyReturnsFileNotFoundAndDeletesNothing) {
    ASSERT_TRUE(SettingsKey().WriteDword(kCpDone, 1));
    EXPECT_EQ(reg::kErrorFileNotFound, RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, kOldKeyPath10));
    EXPECT_EQ(1u, SettingsKey().ReadDword(kCpDone, 0));
}

TEST_F(RegistryKeyTest, DeleteKeyTreeRemovesNestedSubkeysAndLeavesSiblings) {
    const std::string top = "Software\\KorvoComputers\\Download Harvexa\\2.0";
    // The first, empty entry puts a value in the top key itself. The others build branches up to
    // three levels deep, so deletion has to go down before it can remove a parent.
    for (const std::string sub : {"", "\\A", "\\A\\A1", "\\A\\A1\\Deepest", "\\A\\A2", "\\B"}) {
        ASSERT_TRUE(RegistryKey::WriteString(reg::Root::CurrentUser, top + sub, "v", sub));
    }
    ASSERT_TRUE(SettingsKey().WriteDword(kCpDone, 1));
    const RegistryKey tree(reg::Root::CurrentUser, top);
    EXPECT_EQ(reg::kErrorSuccess, tree.DeleteKeyTree());
    EXPECT_FALSE(KeyExists(top));
    // The 2.2 key shares its parent with the deleted 2.0 tree, so it shows that deletion stops at
    // the top of the tree.
    EXPECT_TRUE(KeyExists(kSettingsKeyPath));
    EXPECT_EQ(reg::kErrorFileNotFound, tree.DeleteKeyTree());
}

TEST_F(RegistryKeyTest, CorruptStoreGivesDefaultsAndFailedWrites) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the next read.
    std::ofstream(store_.path()) << std::string(4096, 'x');
    EXPECT_EQ(8080u, SettingsKey().ReadDword(kProxyPort, 8080));
    EXPECT_EQ("zip;", SettingsKey().ReadString(kFilter, "zip;"));
    EXPECT_FALSE(SettingsKey().WriteDword(kProxyPort, 1));
    // Only deletion tells the cause; the reads above hide it behind defaults and the write just
    // returns false.
    EXPECT_EQ(reg::kErrorRegistryCorrupt, SettingsKey().DeleteKeyTree());
}

TEST_F(RegistryKeyTest, UnreadableStoreGivesDefaults) {
    ASSERT_TRUE(SettingsKey().WriteDword(kProxyPort, 3128));
    ASSERT_TRUE(SettingsKey().WriteString(kWavePath, "/home/u/bell.wav"));
    // The probe runs in a child process, where a failed expectation would not reach this test, so
    // it packs its findings into one string for the parent to compare.
    const auto seen = test::ProbeUnreadableStore(store_.path(), [] {
        const bool written = SettingsKey().WriteDword(kProxyPort, 2);
        return std::to_string(SettingsKey().ReadDword(kProxyPort, 8080)) + " " +
               SettingsKey().ReadString(kWavePath, kBuiltInWavePath) + (written ? " written" : " refused");
    });
    if (!seen) GTEST_SKIP() << "no child could be made that the store file's mode shuts out";
    EXPECT_EQ("8080 harvexaalarm.wav refused", *seen);
    // With the modes put back, the old value is still there: the refused write of 2 changed
    // nothing.
    EXPECT_EQ(3128u, SettingsKey().ReadDword(kProxyPort, 8080));
}

}  // namespace
}  // namespace harvexa
