/*
 * Checks how the bar's options follow the user's settings key: loaded when the bar is created,
 * stored again on each put. Tests that prepare registry values therefore do so before they
 * construct BarPage, and read the key directly afterwards to see what the bar left there. One
 * table drives the numeric options, with two helpers hiding whether a property is 16 or 32 bits
 * wide. The last tests cover narrowing to 16 bits and the move of settings from an older key.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "shared/settings/registry_key.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"
#include "tests/korvo_bar/bar_page.h"

namespace harvexa::test {
namespace {

using namespace settings;

// The fallback is what the property shows when nothing is stored; isShort picks the 16-bit
// accessors over the 32-bit ones.
struct NumberOption {
    const char* property;
    const char* valueName;
    bool isShort;
    std::int32_t fallback;
};

const NumberOption kNumberOptions[] = {
    {"DownloadMethod", kDownloadType, true, 0}, {"SFAction", kSfAction, true, 0},
    {"ProxyType", kProxyType, true, 1},         {"ProxyPort", kProxyPort, true, 8080},
    {"graterOn", kGraterOn, false, 0},          {"graterSize", kGraterSize, false, 250},
    {"graterType", kGraterType, false, 1},      {"smallerOn", kSmallerOn, false, 0},
    {"smallerSize", kSmallerSize, false, 1},    {"smallerType", kSmallerType, false, 0},
};

std::int32_t Number(BarPage& page, const NumberOption& option) {
    return option.isShort ? page.Short(option.property) : page.Long(option.property);
}

// The variant gets the property's own width, so the put is tested without a conversion. A value
// for a short option has to fit in 16 signed bits, as 81 does.
com::Variant NumberVariant(const NumberOption& option, std::int32_t value) {
    return option.isShort ? com::Variant(static_cast<std::int16_t>(value)) : com::Variant(value);
}

TEST(KorvoBarOptions, AFreshUserSeesTheDefaults) {
    BarPage page;
    for (const NumberOption& option : kNumberOptions) {
        SCOPED_TRACE(option.property);
        EXPECT_EQ(option.fallback, Number(page, option));
        // Reading with a default that no option uses tells "not stored" apart from "stored with
        // its default": had the bar written 8080 for the port, 8080 would come back instead of
        // 0xDEAD.
        EXPECT_EQ(0xDEADu, SettingsKey().ReadDword(option.valueName, 0xDEAD)) << "a default was written";
    }
    EXPECT_EQ("", page.Text("ProxyName"));
}

TEST(KorvoBarOptions, StoredValuesAreReadAtCreationOnly) {
    const RegistryKey key = SettingsKey();
    for (const NumberOption& option : kNumberOptions) key.WriteDword(option.valueName, 3);
    key.WriteString(kProxyName, "proxy.local");
    BarPage page;
    // The key changes under a living bar. Still reading 3 instead of 7 shows that the bar works
    // from the values it loaded at creation.
    for (const NumberOption& option : kNumberOptions) key.WriteDword(option.valueName, 7);
    key.WriteString(kProxyName, "other.local");
    for (const NumberOption& option : kNumberOptions) {
        SCOPED_TRACE(option.property);
        EXPECT_EQ(3, Number(page, option));
    }
    EXPECT_EQ("proxy.local", page.Text("ProxyName"));
}

TEST(KorvoBarOptions, EveryPutIsStoredAtOnce) {
    BarPage page;
    for (const NumberOption& option : kNumberOptions) {
        SCOPED_TRACE(option.property);
        ASSERT_EQ(com::S_OK, page.Put(option.property, NumberVariant(option, 81)));
        // The default of 0 differs from 81, so a value that was never stored cannot pass.
        EXPECT_EQ(81u, SettingsKey().ReadDword(option.valueName, 0));
        EXPECT_EQ(81, Number(page, option));
    }
    ASSERT_EQ(com::S_OK, page.Put("ProxyName", com::Variant("cache.example")));
    EXPECT_EQ("cache.example", SettingsKey().ReadString(kProxyName, ""));
    EXPECT_EQ("cache.example", page.Text("ProxyName"));
}

TEST(KorvoBarOptions, SixteenBitOptionsKeepTheLowBitsAndStoreSignExtended) {
    // 40000 does not fit a signed 16-bit number and reads as 40000 - 65536 = -25536. 0x10002 loses
    // its upper half and reads as 2.
    SettingsKey().WriteDword(kProxyPort, 40000);
    SettingsKey().WriteDword(kProxyType, 0x10002);
    BarPage page;
    EXPECT_EQ(-25536, page.Short("ProxyPort"));
    EXPECT_EQ(2, page.Short("ProxyType"));

    // Putting back what was just read does not restore 40000: -25536 is widened with its sign, and
    // as an unsigned DWORD that is 4294967296 - 25536 = 4294941760.
    ASSERT_EQ(com::S_OK, page.Put("ProxyPort", page.Get("ProxyPort")));
    EXPECT_EQ(4294941760u, SettingsKey().ReadDword(kProxyPort, 0));
    // Text is converted to a number first and stored as a DWORD, not as a string.
    ASSERT_EQ(com::S_OK, page.Put("ProxyPort", com::Variant("8081")));
    EXPECT_EQ(8081u, SettingsKey().ReadDword(kProxyPort, 0));
    EXPECT_EQ(8081, page.Short("ProxyPort"));
}

TEST(KorvoBarOptions, APortOutsideSixteenBitsIsRefusedAndNothingStored) {
    BarPage page;
    // A put is stricter than a load: 40000 is above 32767 and is refused, not cut down. The
    // refusal comes before any effect, so both the property and the key stay as they were.
    EXPECT_EQ(com::DISP_E_OVERFLOW, page.Put("ProxyPort", com::Variant(std::int32_t{40000})));
    EXPECT_EQ(8080, page.Short("ProxyPort"));
    EXPECT_EQ(0xDEADu, SettingsKey().ReadDword(kProxyPort, 0xDEAD));
}

TEST(KorvoBarOptions, OldSettingsAreMigratedBeforeTheyAreRead) {
    RegistryKey::WriteDword(reg::Root::CurrentUser, kOldKeyPath21, kCpDone, 1);
    RegistryKey::WriteDword(reg::Root::CurrentUser, kOldKeyPath21, kProxyPort, 3128);
    RegistryKey::WriteString(reg::Root::CurrentUser, kOldKeyPath21, kProxyName, "old.proxy");
    BarPage page;
    EXPECT_EQ(3128, page.Short("ProxyPort"));
    EXPECT_EQ("old.proxy", page.Text("ProxyName"));
    EXPECT_EQ(1u, SettingsKey().ReadDword(kCpDone, 0));
    // Migration moves values: the port is now under the new key and gone from the old one.
    EXPECT_EQ(0xDEADu, RegistryKey::ReadDword(reg::Root::CurrentUser, kOldKeyPath21, kProxyPort, 0xDEAD));
}

TEST(KorvoBarOptions, NoMigrationOnceItWasDone) {
    // The mark under the new key decides. With it set, the old key's values are neither used nor
    // removed, even though the old key carries its own mark.
    SettingsKey().WriteDword(kCpDone, 1);
    RegistryKey::WriteDword(reg::Root::CurrentUser, kOldKeyPath21, kCpDone, 1);
    RegistryKey::WriteDword(reg::Root::CurrentUser, kOldKeyPath21, kProxyPort, 3128);
    BarPage page;
    EXPECT_EQ(8080, page.Short("ProxyPort"));
    EXPECT_EQ(3128u, RegistryKey::ReadDword(reg::Root::CurrentUser, kOldKeyPath21, kProxyPort, 0));
}

}  // namespace
}  // namespace harvexa::test
