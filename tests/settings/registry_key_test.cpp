#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "shared/settings/registry_key.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"
#include "shared/settings/short_setting.h"
#include "tests/registry/fresh_store.h"

namespace harvexa {
namespace {

using namespace settings;

class RegistryKeyTest : public testing::Test {
protected:
    // Stores raw bytes of any type, as an older version or another program might have.
    static void StoreRaw(std::string_view name, std::uint32_t type, const std::vector<std::uint8_t>& data) {
        reg::ScopedKey key;
        ASSERT_EQ(reg::kErrorSuccess, reg::RegCreateKeyEx(reg::kHkeyCurrentUser, kSettingsKeyPath, key.receive()));
        ASSERT_EQ(reg::kErrorSuccess, reg::RegSetValueEx(key.get(), name, type, data.data(), static_cast<std::uint32_t>(data.size())));
    }

    static bool KeyExists(std::string_view path) {
        reg::ScopedKey key;
        return reg::RegOpenKeyEx(reg::kHkeyCurrentUser, path, key.receive()) == reg::kErrorSuccess;
    }

    test::FreshStore store_;
};

TEST_F(RegistryKeyTest, FreshUserReadsEveryDefaultAndReadingWritesNothing) {
    const RegistryKey key = SettingsKey();
    struct NumberCase {
        const char* name;
        std::uint32_t fallback;
    };
    const NumberCase kNumbers[] = {{kDownloadType, kDefaultDownloadType}, {kProxyType, kDefaultProxyType},
                                   {kProxyPort, kDefaultProxyPort},       {kSfAction, kDefaultSfAction},
                                   {kGraterSize, kDefaultGraterSize},     {kPopNotOn, kDefaultPopNotOn},
                                   {kCpDone, kDefaultCpDone}};
    for (const auto& c : kNumbers) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fallback, key.ReadDword(c.name, c.fallback));
    }
    EXPECT_EQ(kBuiltInWavePath, key.ReadString(kWavePath, kBuiltInWavePath));
    EXPECT_EQ("", key.ReadString(kBrowseDir, ""));
    EXPECT_FALSE(KeyExists("Software\\KorvoComputers"));
}

TEST_F(RegistryKeyTest, WriteCreatesTheKeyWithItsParentsAndStoresWin32Types) {
    const RegistryKey key = SettingsKey();
    ASSERT_TRUE(key.WriteString(kProxyName, "proxy.local"));
    ASSERT_TRUE(key.WriteDword(kProxyPort, 3128));

    reg::ScopedKey opened;
    ASSERT_EQ(reg::kErrorSuccess, reg::RegOpenKeyEx(reg::kHkeyCurrentUser, kSettingsKeyPath, opened.receive()));
    std::uint8_t data[32] = {};
    std::uint32_t size = sizeof data;
    std::uint32_t type = reg::kRegNone;
    ASSERT_EQ(reg::kErrorSuccess, reg::RegQueryValueEx(opened.get(), kProxyName, &type, data, &size));
    EXPECT_EQ(reg::kRegSz, type);
    EXPECT_EQ(12u, size);  // the NUL is counted
    size = sizeof data;
    ASSERT_EQ(reg::kErrorSuccess, reg::RegQueryValueEx(opened.get(), kProxyPort, &type, data, &size));
    EXPECT_EQ(reg::kRegDword, type);
    EXPECT_EQ((std::vector<std::uint8_t>{0x38, 0x0c, 0, 0}), std::vector<std::uint8_t>(data, data + size));
}

TEST_F(RegistryKeyTest, NamesAndPathsIgnoreLetterCase) {
    ASSERT_TRUE(SettingsKey().WriteDword(kSfAction, 3));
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
    const ShortCase kCases[] = {{8080, 8080}, {0, 0}, {-1, 0xFFFFFFFFu}, {static_cast<std::int16_t>(40000), 4294941760u}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.property);
        ASSERT_TRUE(key.WriteDword(kProxyPort, StoredFromShort(c.property)));
        EXPECT_EQ(c.stored, key.ReadDword(kProxyPort, 0));
        EXPECT_EQ(c.property, ShortFromStored(key.ReadDword(kProxyPort, 0)));
    }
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
    ASSERT_TRUE(SettingsKey().WriteString(kFilter, ""));
    EXPECT_EQ("", SettingsKey().ReadString(kFilter, "zip;exe;"));
}

TEST_F(RegistryKeyTest, WithoutARootReadsGiveZeroOrEmptyAndWritesFail) {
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
    for (const std::string sub : {"", "\\A", "\\A\\A1", "\\A\\A1\\Deepest", "\\A\\A2", "\\B"}) {
        ASSERT_TRUE(RegistryKey::WriteString(reg::Root::CurrentUser, top + sub, "v", sub));
    }
    ASSERT_TRUE(SettingsKey().WriteDword(kCpDone, 1));
    const RegistryKey tree(reg::Root::CurrentUser, top);
    EXPECT_EQ(reg::kErrorSuccess, tree.DeleteKeyTree());
    EXPECT_FALSE(KeyExists(top));
    EXPECT_TRUE(KeyExists(kSettingsKeyPath));
    EXPECT_EQ(reg::kErrorFileNotFound, tree.DeleteKeyTree());
}

TEST_F(RegistryKeyTest, CorruptStoreGivesDefaultsAndFailedWrites) {
    std::ofstream(store_.path()) << std::string(4096, 'x');
    EXPECT_EQ(8080u, SettingsKey().ReadDword(kProxyPort, 8080));
    EXPECT_EQ("zip;", SettingsKey().ReadString(kFilter, "zip;"));
    EXPECT_FALSE(SettingsKey().WriteDword(kProxyPort, 1));
    EXPECT_EQ(reg::kErrorRegistryCorrupt, SettingsKey().DeleteKeyTree());
}

TEST_F(RegistryKeyTest, UnreadableStoreGivesDefaults) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode, so chmod 000 cannot block it";
    std::ofstream(store_.path()).close();
    ASSERT_EQ(0, chmod(store_.path().c_str(), 0));
    EXPECT_EQ(8080u, SettingsKey().ReadDword(kProxyPort, 8080));
    EXPECT_FALSE(SettingsKey().WriteDword(kProxyPort, 2));
    chmod(store_.path().c_str(), 0600);
}

}  // namespace
}  // namespace harvexa
