// The side bar module's registration and unregistration in the test's own registry store.

#include <fstream>

#include <gtest/gtest.h>

#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "shared/identifiers/fixed_identifiers.h"
#include "tests/side_bar/loaded_band_module.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

const std::string kBand = com::FormatGuid(ids::kSideBarBandClsid);
// Built from kBand above. Strings at namespace scope in one source file are initialised from top
// to bottom, so these definitions must keep their order.
const std::string kBandKey = "CLSID\\" + kBand;
const std::string kBarButtonKey = "Software\\Microsoft\\Internet Explorer\\Extensions\\" + com::FormatGuid(ids::kBarButtonGuid);
const std::string kDownloadButtonKey =
    "Software\\Microsoft\\Internet Explorer\\Extensions\\" + com::FormatGuid(ids::kDownloadButtonGuid);
const std::string kExplorerBarKey = "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\" + kBand;
// A class joins a component category through a subkey named after that category. The key needs no
// values, so the tests check only that it exists.
const std::string kInfoBandKey = kBandKey + "\\Implemented Categories\\{00021493-0000-0000-C000-000000000046}";
const std::string kMenuExt = "Software\\Microsoft\\Internet Explorer\\MenuExt\\";
const std::string kSettingsKey = "Software\\KorvoComputers\\Download Harvexa\\2.2";
const std::string kDiscardable = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component Categories\\";

struct CacheKey {
    reg::Hkey root;
    std::string key;
};
// Windows caches which classes belong to a component category. A cache left from before
// registration would not list the new bar, so registration and unregistration both have to delete
// these keys. There are two categories, each cached under two roots.
const CacheKey kCategoryCaches[] = {
    {reg::kHkeyClassesRoot, "Component Categories\\{00021493-0000-0000-C000-000000000046}\\Enum"},
    {reg::kHkeyClassesRoot, "Component Categories\\{00021494-0000-0000-C000-000000000046}\\Enum"},
    {reg::kHkeyCurrentUser, kDiscardable + "{00021493-0000-0000-C000-000000000046}\\Enum"},
    {reg::kHkeyCurrentUser, kDiscardable + "{00021494-0000-0000-C000-000000000046}\\Enum"},
};

// Any failure to open the key counts as the key being absent.
bool KeyExists(reg::Hkey root, const std::string& key) {
    reg::ScopedKey opened;
    return reg::RegOpenKeyEx(root, key, opened.receive()) == reg::kErrorSuccess;
}

// A missing value and a value of another type both give nullopt, so comparing the result with an
// expected text fails in either case.
std::optional<std::string> Text(reg::Hkey root, const std::string& key, const std::string& name) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    if (reg::RegGetValue(root, key, name, &type, &data) != reg::kErrorSuccess || type != reg::kRegSz) return std::nullopt;
    std::string text(data.begin(), data.end());
    // Registry strings are normally stored with their terminator: "Yes" is four bytes of data and
    // is cut back to three characters here. Data without a terminator is kept whole.
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

// The size includes the terminator, as REG_SZ data requires. A failed ASSERT returns from this
// helper only, so the test that called it runs on, already marked as failed.
void WriteText(reg::Hkey root, const std::string& key, const std::string& name, const std::string& text) {
    ASSERT_EQ(reg::RegSetKeyValue(root, key, name, reg::kRegSz, text.c_str(), static_cast<std::uint32_t>(text.size() + 1)),
              reg::kErrorSuccess);
}

void SeedCategoryCaches() {
    // The value goes into a subkey, so each cache key has a child and must be removed as a tree.
    for (const CacheKey& cache : kCategoryCaches) WriteText(cache.root, cache.key + "\\{0}", "", "cached");
}

// The module is loaded from a copy in the test's folder, and module_path is the path of that copy.
// It is the path registration is expected to write, and it is read only after the module member
// has been built.
class BandRegistration : public ::testing::Test {
protected:
    TempDir folder;
    LoadedBandModule module{folder.path()};
    std::string module_path = module.path().string();
};

TEST_F(BandRegistration, WritesTheClassTheButtonTheCategoryAndTheBarSize) {
    // The caches are seeded once, before both rounds, so the second registration finds them
    // already deleted and must succeed all the same.
    SeedCategoryCaches();
    // Twice: the second registration leaves the same set.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(module.RegisterServer(), com::S_OK);
        // An empty name stands for the key's default value. The icon values are the module's path,
        // a comma and a resource number, as in /tmp/a/HarvexaBar.so,105.
        const struct {
            reg::Hkey root;
            std::string key, name, data;
        } texts[] = {
            {reg::kHkeyClassesRoot, kBandKey, "", "&Download Harvexa Bar"},
            {reg::kHkeyClassesRoot, kBandKey + "\\InprocServer32", "", module_path},
            {reg::kHkeyClassesRoot, kBandKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
            {reg::kHkeyClassesRoot, kBandKey, "MenuText", "Download &Harvexa's Bar"},
            {reg::kHkeyClassesRoot, kBandKey, "HelpText", "Opens Download Harvexa's Bar for monitoring download process"},
            {reg::kHkeyLocalMachine, kBarButtonKey, "ButtonText", "Harvexa Bar"},
            {reg::kHkeyLocalMachine, kBarButtonKey, "Default Visible", "Yes"},
            {reg::kHkeyLocalMachine, kBarButtonKey, "HotIcon", module_path + ",105"},
            {reg::kHkeyLocalMachine, kBarButtonKey, "Icon", module_path + ",104"},
            {reg::kHkeyLocalMachine, kBarButtonKey, "CLSID", "{E0DD6CAB-2D10-11D2-8F1A-0000F87ABD16}"},
            {reg::kHkeyLocalMachine, kBarButtonKey, "BandCLSID", kBand},
        };
        for (const auto& t : texts) EXPECT_EQ(Text(t.root, t.key, t.name), t.data) << t.key << " " << t.name;
        EXPECT_TRUE(KeyExists(reg::kHkeyClassesRoot, kInfoBandKey));
        // The bar's size is written for the current user and for the machine alike.
        for (reg::Hkey root : {reg::kHkeyCurrentUser, reg::kHkeyLocalMachine}) {
            std::uint32_t type = 0;
            std::vector<std::uint8_t> data;
            ASSERT_EQ(reg::RegGetValue(root, kExplorerBarKey, "BarSize", &type, &data), reg::kErrorSuccess);
            // The type is checked as well as the data, because a DWORD value could hold the same
            // four bytes.
            EXPECT_EQ(type, reg::kRegBinary);
            EXPECT_EQ(data, (std::vector<std::uint8_t>{230, 0, 0, 0}));
        }
        for (const CacheKey& cache : kCategoryCaches) EXPECT_FALSE(KeyExists(cache.root, cache.key)) << cache.key;
    }
    reg::ScopedKey button;
    ASSERT_EQ(reg::RegOpenKeyEx(reg::kHkeyLocalMachine, kBarButtonKey, button.receive()), reg::kErrorSuccess);
    std::string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    // Counts the button's values by asking for index 0, 1, 2 and so on until the call fails. The
    // table above lists six values for this key, so a seventh would mean that registration, or its
    // second run, wrote something extra.
    std::uint32_t values = 0;
    while (reg::RegEnumValue(button.get(), values, &name, &type, &data) == reg::kErrorSuccess) ++values;
    EXPECT_EQ(values, 6u);
}

TEST_F(BandRegistration, UnregistrationRemovesTheBarAndTheBrowserModulesAllFilesEntryAndButton) {
    ASSERT_EQ(module.RegisterServer(), com::S_OK);
    // These entries are not written by this module's registration, so the test puts them in place
    // itself. Unregistration is expected to remove the All Files entry and the download button,
    // and to leave the Highlighted Files entry and the settings alone.
    WriteText(reg::kHkeyCurrentUser, kMenuExt + "Harvexa: Download All Files", "", "/x/Harvexa.html");
    WriteText(reg::kHkeyCurrentUser, kMenuExt + "Harvexa: Download Highlighted Files", "", "/x/HarvexaHighLighted.html");
    WriteText(reg::kHkeyLocalMachine, kDownloadButtonKey, "ButtonText", "Download");
    WriteText(reg::kHkeyCurrentUser, kSettingsKey, "Proxy Name", "proxy.example");
    SeedCategoryCaches();
    const std::string tolvane = folder.File("Tolvane");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before unregistration looks for it beside the module.
    std::ofstream(tolvane) << "registration program";

    ASSERT_EQ(module.UnregisterServer(), com::S_OK);

    // The band's key holds subkeys such as InprocServer32, so removing it means removing the whole
    // tree.
    const CacheKey gone[] = {
        {reg::kHkeyClassesRoot, kBandKey},
        {reg::kHkeyLocalMachine, kBarButtonKey},
        {reg::kHkeyLocalMachine, kExplorerBarKey},
        {reg::kHkeyCurrentUser, kExplorerBarKey},
        {reg::kHkeyCurrentUser, kMenuExt + "Harvexa: Download All Files"},
        {reg::kHkeyLocalMachine, kDownloadButtonKey},
    };
    for (const CacheKey& entry : gone) EXPECT_FALSE(KeyExists(entry.root, entry.key)) << entry.key;
    for (const CacheKey& cache : kCategoryCaches) EXPECT_FALSE(KeyExists(cache.root, cache.key)) << cache.key;
    // The entries that must survive are compared by content, which also catches one that was
    // emptied or rewritten.
    EXPECT_EQ(Text(reg::kHkeyCurrentUser, kMenuExt + "Harvexa: Download Highlighted Files", ""), "/x/HarvexaHighLighted.html");
    EXPECT_EQ(Text(reg::kHkeyCurrentUser, kSettingsKey, "Proxy Name"), "proxy.example");
    EXPECT_FALSE(std::filesystem::exists(tolvane));
    // The class key itself stays.
    EXPECT_TRUE(KeyExists(reg::kHkeyClassesRoot, "CLSID"));

    // Unregistering again, with nothing left to remove, succeeds as well.
    EXPECT_EQ(module.UnregisterServer(), com::S_OK);
}

// Windows refuses to delete a key that still has subkeys with a plain delete. The extra subkey is
// one registration never writes, so removing a fixed list of known subkeys would not be enough.
TEST_F(BandRegistration, UnregistrationRemovesABandKeyLeftWithSubkeysOfItsOwn) {
    ASSERT_EQ(module.RegisterServer(), com::S_OK);
    WriteText(reg::kHkeyLocalMachine, kBarButtonKey + "\\Extra", "", "left by hand");
    ASSERT_EQ(module.UnregisterServer(), com::S_OK);
    EXPECT_FALSE(KeyExists(reg::kHkeyLocalMachine, kBarButtonKey));
}

}  // namespace
}  // namespace harvexa::test
