/*
 * Registers and unregisters the built browser module and compares what it leaves behind with full
 * expected listings. The fixture points the home and browser folders into a temporary directory,
 * loads the module, empties the three registry roots and seeds a few values that must survive.
 * DumpStore then flattens the store into a set of text lines, and SameLines holds it against the
 * set from Registered or SettingsAndOthers, so a stray entry fails a test just as a lacking one
 * does. The later tests look at the disk instead: the error log and the native messaging
 * manifests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/registry/registry.h"
#include "shared/settings/registry_key.h"
#include "shared/settings/settings_key.h"
#include "tests/browser_module/korvo_down_module.h"
#include "tests/browser_module/scripted_dialogs.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::set<std::string>;

// The ids are spelled out here, so an id that changes in the module shows up as a missing line and
// an unexpected one.
constexpr char kKorvoBar[] = "{F36A0858-E210-4338-8A28-00DA29DA08E8}";
constexpr char kKorvoDown[] = "{55581725-7FB7-4AFB-B7CD-F04F011BBD91}";
constexpr char kTypeLib[] = "{B431EED8-A06A-4E32-B3F4-3500188D6515}";
constexpr char kDownloadButton[] = "{F19245CF-5ADE-49A6-BC15-76E1A81F0A4A}";
constexpr char kBand[] = "{67B976A5-FE41-4E57-8A28-A5AF98843759}";
constexpr char kBarButton[] = "{BB4BE8DC-AEA0-4C9B-9D27-6E864F6CC1C8}";
constexpr char kSafeForScripting[] = "{7DD95801-9882-11CF-9FA9-00AA006C42C4}";
// Begins with the root's short name because it is compared with dumped lines, not passed to a
// registry call.
constexpr char kSettings[] = "HKCU\\Software\\KorvoComputers\\Download Harvexa\\2.2";
// The closing slash belongs to the origin: browsers expect it in the allowed_origins of a native
// messaging manifest.
constexpr char kExtensionOrigin[] = "chrome-extension://lfhhbbebckbniokhabfbkmhcibfjkebh/";

// Every value of the store as "ROOT\key|name=type:data", and every key with neither values
// nor subkeys as "ROOT\key (empty)".
void DumpKey(reg::Hkey key, const std::string& path, Lines& lines) {
    // Declared outside the loop because its final value, the number of values found, decides at
    // the end whether the key was empty.
    std::uint32_t index = 0;
    std::string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    for (; reg::RegEnumValue(key, index, &name, &type, &data) == reg::kErrorSuccess; ++index) {
        std::string text;
        if (type == reg::kRegSz) {
            text = "sz:" + std::string(data.begin(), data.end());
            // Registry strings usually carry their terminator in the data. One is dropped, so a
            // string stored with or without it gives the same line, and an empty string gives just
            // "sz:".
            if (!text.empty() && text.back() == '\0') text.pop_back();
        } else if (type == reg::kRegDword && data.size() == 4) {
            // The bytes are little-endian: 10 00 00 00 gives 16. The top byte is widened to
            // unsigned first, since shifting a value of 128 or more by 24 would not fit an int.
            text = "dword:" + std::to_string(data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t{data[3]} << 24);
        } else {
            // Other types, and a dword that is not four bytes long, show only their type number,
            // so a difference in their data goes unnoticed.
            text = "type" + std::to_string(type);
        }
        // A key's default value has an empty name, which is why the expected lines for it read
        // "key|=sz:text".
        lines.insert(path + "|" + name + "=" + text);
    }
    std::uint32_t subkeys = 0;
    for (std::string subkey; reg::RegEnumKey(key, subkeys, &subkey) == reg::kErrorSuccess; ++subkeys) {
        reg::ScopedKey child;
        // A subkey that cannot be opened adds no line but is still counted, so its parent is not
        // reported as empty.
        if (reg::RegOpenKeyEx(key, subkey, child.receive()) == reg::kErrorSuccess) {
            DumpKey(child.get(), path + "\\" + subkey, lines);
        }
    }
    // A key that has only subkeys gets no line of its own; it is visible as the beginning of its
    // descendants' lines.
    if (index == 0 && subkeys == 0) lines.insert(path + " (empty)");
}

// Starts one level below each root, so a value directly on a root is not listed and an entirely
// empty store gives an empty set.
Lines DumpStore() {
    Lines lines;
    const std::pair<reg::Root, const char*> roots[] = {
        {reg::Root::ClassesRoot, "HKCR"}, {reg::Root::CurrentUser, "HKCU"}, {reg::Root::LocalMachine, "HKLM"}};
    for (const auto& [root, name] : roots) {
        std::uint32_t index = 0;
        for (std::string subkey; reg::RegEnumKey(reg::RootKey(root), index, &subkey) == reg::kErrorSuccess; ++index) {
            reg::ScopedKey child;
            if (reg::RegOpenKeyEx(reg::RootKey(root), subkey, child.receive()) == reg::kErrorSuccess) {
                DumpKey(child.get(), std::string(name) + "\\" + subkey, lines);
            }
        }
    }
    return lines;
}

// Equal sets of lines; a failure lists only the lines missing and those not expected.
testing::AssertionResult SameLines(const Lines& expected, const Lines& actual) {
    // Both directions are collected before deciding, so a value with wrong data appears twice: the
    // expected line as missing and the actual one as not expected.
    std::string missing, unexpected;
    for (const std::string& line : expected) {
        if (!actual.contains(line)) missing += "\n  " + line;
    }
    for (const std::string& line : actual) {
        if (!expected.contains(line)) unexpected += "\n  " + line;
    }
    if (missing.empty() && unexpected.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "missing:" << missing << "\nnot expected:" << unexpected;
}

class RegistrationTest : public testing::Test {
protected:
    // The order matters: the module has to be loaded before it can take the dialogs, and the store
    // is emptied before the seeds go in. A failed ASSERT here makes the test framework skip the
    // test body.
    void SetUp() override {
        ASSERT_TRUE(module_.loaded()) << module_.error();
        module_.SetDialogs(&dialogs_);
        // The tests compare the whole store, so anything an earlier test left under these roots
        // would appear as an unexpected line.
        for (reg::Root root : {reg::Root::ClassesRoot, reg::Root::CurrentUser, reg::Root::LocalMachine}) {
            reg::RegDeleteTree(reg::RootKey(root), "");
        }
        // These seeds are repeated as text in SettingsAndOthers; change both together.
        ASSERT_TRUE(SettingsKey().WriteString("Browse Dir", "/srv/downloads/"));
        ASSERT_TRUE(SettingsKey().WriteDword("SF Action", 2));
        // Another program's class beside ours in the same "CLSID" key.
        ASSERT_TRUE(RegistryKey::WriteString(reg::Root::ClassesRoot, "CLSID\\{0F0E0D0C-0B0A-4908-8706-050403020100}",
                                             "", "Other Class"));
    }

    // The lines SetUp wrote, in dump form. They are expected after registering and after
    // unregistering alike, which proves that neither touches the user's settings or a neighbouring
    // class.
    Lines SettingsAndOthers() const {
        return {std::string(kSettings) + "|Browse Dir=sz:/srv/downloads/", std::string(kSettings) + "|SF Action=dword:2",
                "HKCR\\CLSID\\{0F0E0D0C-0B0A-4908-8706-050403020100}|=sz:Other Class"};
    }

    // The complete store after registering: the seeds plus all that the module adds. The paths are
    // built from module_path_, so the table holds wherever the module was built.
    Lines Registered() const {
        Lines lines = SettingsAndOthers();
        const std::string path = module_path_.string();
        const std::string folder = module_path_.parent_path().string();
        const std::string bar = std::string("HKCR\\CLSID\\") + kKorvoBar;
        const std::string down = std::string("HKCR\\CLSID\\") + kKorvoDown;
        // Two kinds of emptiness are kept apart here: "(empty)" is a key without any value, as for
        // Programmable, while "|=sz:" is a key whose default value exists and holds an empty
        // string, as for the implemented category. The two classes also differ: Control,
        // Insertable, ToolboxBitmap32, MiscStatus and Version are expected for the first one only.
        lines.insert({
            "HKCR\\KDown.KorvoBar.1|=sz:KorvoBar Class",
            std::string("HKCR\\KDown.KorvoBar.1\\CLSID|=sz:") + kKorvoBar,
            "HKCR\\KDown.KorvoBar|=sz:KorvoBar Class",
            std::string("HKCR\\KDown.KorvoBar\\CLSID|=sz:") + kKorvoBar,
            "HKCR\\KDown.KorvoBar\\CurVer|=sz:KDown.KorvoBar.1",
            bar + "|=sz:KorvoBar Class",
            bar + "\\ProgID|=sz:KDown.KorvoBar.1",
            bar + "\\VersionIndependentProgID|=sz:KDown.KorvoBar",
            bar + "\\Programmable (empty)",
            bar + "\\InprocServer32|=sz:" + path,
            bar + "\\InprocServer32|ThreadingModel=sz:Apartment",
            bar + "\\Control (empty)",
            bar + "\\Insertable (empty)",
            bar + "\\ToolboxBitmap32|=sz:" + path + ", 102",
            bar + "\\MiscStatus|=sz:0",
            bar + "\\MiscStatus\\1|=sz:131473",
            bar + "\\TypeLib|=sz:" + kTypeLib,
            bar + "\\Version|=sz:1.0",
            bar + "\\Implemented Categories\\" + kSafeForScripting + "|=sz:",
            "HKCR\\KDown.KorvoDown.1|=sz:KorvoDown Class",
            std::string("HKCR\\KDown.KorvoDown.1\\CLSID|=sz:") + kKorvoDown,
            "HKCR\\KDown.KorvoDown|=sz:KorvoDown Class",
            std::string("HKCR\\KDown.KorvoDown\\CLSID|=sz:") + kKorvoDown,
            "HKCR\\KDown.KorvoDown\\CurVer|=sz:KDown.KorvoDown.1",
            down + "|=sz:KorvoDown Class",
            down + "\\ProgID|=sz:KDown.KorvoDown.1",
            down + "\\VersionIndependentProgID|=sz:KDown.KorvoDown",
            down + "\\Programmable (empty)",
            down + "\\InprocServer32|=sz:" + path,
            down + "\\InprocServer32|ThreadingModel=sz:Apartment",
            down + "\\TypeLib|=sz:" + kTypeLib,
            down + "\\Implemented Categories\\" + kSafeForScripting + "|=sz:",
            std::string("HKCR\\Component Categories\\") + kSafeForScripting + "|409=sz:Controls that are safely scriptable",
            std::string("HKCR\\TypeLib\\") + kTypeLib + "\\1.0|=sz:KDown 1.0 Type Library",
            std::string("HKCR\\TypeLib\\") + kTypeLib + "\\1.0\\0\\linux|=sz:" + path,
            std::string("HKCR\\TypeLib\\") + kTypeLib + "\\1.0\\FLAGS|=sz:0",
            std::string("HKCR\\TypeLib\\") + kTypeLib + "\\1.0\\HELPDIR|=sz:" + folder,
            "HKCU\\Software\\Microsoft\\Internet Explorer\\MenuExt\\Harvexa: Download All Files|=sz:" + folder +
                "/Harvexa.html",
            "HKCU\\Software\\Microsoft\\Internet Explorer\\MenuExt\\Harvexa: Download Highlighted Files|=sz:" + folder +
                "/HarvexaHighLighted.html",
            "HKCU\\Software\\Microsoft\\Internet Explorer\\MenuExt\\Harvexa: Download Highlighted Files|Contexts=dword:16",
        });
        // The button goes under the local machine root, whereas the menu entries above belong to
        // the current user.
        const std::string button = std::string("HKLM\\Software\\Microsoft\\Internet Explorer\\Extensions\\") + kDownloadButton;
        for (const std::string& value : ButtonValues()) lines.insert(button + "|" + value);
        return lines;
    }

    // Gives the part of a dump line after the "|", without the key. The lines end up in a sorted
    // set, so the order in this list is not checked through it;
    // TheButtonsValuesAreWrittenInTheirOrder does that with names of its own.
    std::vector<std::string> ButtonValues() const {
        const std::string folder = module_path_.parent_path().string();
        return {"ButtonText=sz:Download",
                "MenuText=sz:Harvexa: Download All Files",
                "MenuStatusBar=sz:Download",
                "Clsid=sz:{1FBA04EE-3024-11d2-8F1F-0000F87ABD16}",
                "Default Visible=sz:Yes",
                "Icon=sz:" + folder + "/icon1.ico",
                "HotIcon=sz:" + folder + "/icon2.ico",
                "Exec=sz:" + folder + "/Harvexa"};
    }

    // Where manifests are expected with XDG_CONFIG_HOME unset: three browser folders under the
    // home's .config, then the two named by HARVEXA_BROWSER_CONFIG.
    std::vector<fs::path> ManifestFolders() const {
        return {home_ / ".config/chromium/NativeMessagingHosts", home_ / ".config/google-chrome/NativeMessagingHosts",
                home_ / ".config/BraveSoftware/Brave-Browser/NativeMessagingHosts", profile_a_, profile_b_};
    }

    // Members are initialized in the order of declaration, and the ones below depend on it: the
    // paths need this folder, the variables need the paths, and the module is loaded only after
    // the variables are set.
    TempDir dir_;
    const fs::path home_ = dir_.path() / "home";
    // The blank in this folder's name checks that the variable's list is not split at spaces.
    const fs::path profile_a_ = dir_.path() / "profile a" / "NativeMessagingHosts";
    const fs::path profile_b_ = dir_.path() / "profile-b" / "NativeMessagingHosts";
    ScopedVariable home_variable_{"HOME", home_.c_str()};
    // Left unset, so that the module falls back to .config and .local/share under the temporary
    // home instead of following the settings of whoever runs the tests.
    ScopedVariable config_home_{"XDG_CONFIG_HOME", std::nullopt};
    ScopedVariable data_home_{"XDG_DATA_HOME", std::nullopt};
    // The doubled colon puts an empty item between the two folders; the second must still be found
    // after it.
    ScopedVariable browser_config_{"HARVEXA_BROWSER_CONFIG", (profile_a_.string() + "::" + profile_b_.string()).c_str()};
    const fs::path error_log_ = home_ / ".local/share/KorvoComputers/Download Harvexa/error_log.html";
    // Resolved to an absolute path without symbolic links, the form the registered paths are
    // expected to have. canonical throws when the file does not exist, so an unbuilt module fails
    // the test while the fixture is constructed.
    const fs::path module_path_ = fs::canonical(BuiltModulePath());
    LoadedModule module_{BuiltModulePath()};
    ScriptedDialogs dialogs_;
};

// The planted "Stale" subkey is absent from Registered, so the comparison fails if the class key
// is merely written over. The second registration must leave the same lines as the first, and no
// message may appear, since one is shown when the error log cannot be written.
TEST_F(RegistrationTest, RegisteringWritesTheWholeTableAndTwiceTheSame) {
    // Left over from another installation: the class key is replaced whole.
    ASSERT_TRUE(RegistryKey::WriteString(reg::Root::ClassesRoot, std::string("CLSID\\") + kKorvoDown + "\\Stale", "",
                                         "old"));
    EXPECT_EQ(com::S_OK, module_.RegisterServer());
    EXPECT_TRUE(SameLines(Registered(), DumpStore()));
    EXPECT_EQ(com::S_OK, module_.RegisterServer());
    EXPECT_TRUE(SameLines(Registered(), DumpStore()));
    EXPECT_TRUE(dialogs_.messages.empty());
}

// DumpStore returns a sorted set and loses the order, so this test reads the values back by index.
TEST_F(RegistrationTest, TheButtonsValuesAreWrittenInTheirOrder) {
    ASSERT_EQ(com::S_OK, module_.RegisterServer());
    reg::ScopedKey button;
    ASSERT_EQ(reg::kErrorSuccess,
              reg::RegOpenKeyEx(reg::kHkeyLocalMachine,
                                std::string("Software\\Microsoft\\Internet Explorer\\Extensions\\") + kDownloadButton,
                                button.receive()));
    std::vector<std::string> names;
    std::string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    for (std::uint32_t i = 0; reg::RegEnumValue(button.get(), i, &name, &type, &data) == reg::kErrorSuccess; ++i) {
        names.push_back(name);
    }
    EXPECT_EQ((std::vector<std::string>{"ButtonText", "MenuText", "MenuStatusBar", "Clsid", "Default Visible", "Icon",
                                        "HotIcon", "Exec"}),
              names);
}

// Plants the entries of a second component next to the registered ones, then checks line by line
// what unregistering takes away and what it leaves.
TEST_F(RegistrationTest, UnregisteringLeavesOnlyTheSettingsAndTheCategorysDescription) {
    ASSERT_EQ(com::S_OK, module_.RegisterServer());
    // The side bar's entries, which unregistering this module removes too; its own class key stays.
    using reg::Root;
    // The same path is used under both the machine and the user root, and unregistering has to
    // clear it in both.
    const std::string bars = std::string("Software\\Microsoft\\Internet Explorer\\Explorer Bars\\") + kBand;
    ASSERT_TRUE(RegistryKey::WriteString(Root::LocalMachine, bars, "BarSize", "x"));
    ASSERT_TRUE(RegistryKey::WriteString(Root::CurrentUser, bars, "BarSize", "x"));
    ASSERT_TRUE(RegistryKey::WriteString(Root::ClassesRoot, std::string("CLSID\\") + kBand, "", "Harvexa Bar"));
    ASSERT_TRUE(RegistryKey::WriteString(
        Root::ClassesRoot, std::string("CLSID\\") + kBand + "\\Implemented Categories\\{00021493-0000-0000-C000-000000000046}",
        "", ""));
    ASSERT_TRUE(RegistryKey::WriteString(
        Root::LocalMachine, std::string("Software\\Microsoft\\Internet Explorer\\Extensions\\") + kBarButton, "ButtonText",
        "Harvexa"));
    // Each category gets an "Enum" subkey in two places. Only that subkey is expected to go, which
    // leaves the category's key behind as empty.
    for (const char* category : {"{00021493-0000-0000-C000-000000000046}", "{00021494-0000-0000-C000-000000000046}"}) {
        ASSERT_TRUE(RegistryKey::WriteString(Root::ClassesRoot,
                                             std::string("Component Categories\\") + category + "\\Enum", "x", "y"));
        ASSERT_TRUE(RegistryKey::WriteString(
            Root::CurrentUser,
            std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component "
                        "Categories\\") +
                category + "\\Enum",
            "x", "y"));
    }

    EXPECT_EQ(com::S_OK, module_.UnregisterServer());
    // Built up from the seeds rather than by taking lines out of Registered, because emptied
    // parent keys produce new "(empty)" lines.
    Lines left = SettingsAndOthers();
    left.insert(std::string("HKCR\\Component Categories\\") + kSafeForScripting +
                "|409=sz:Controls that are safely scriptable");
    left.insert(std::string("HKCR\\CLSID\\") + kBand + "|=sz:Harvexa Bar");
    // The keys that held the deleted ones stay, as they do on the platform.
    left.insert({
        std::string("HKCR\\CLSID\\") + kBand + "\\Implemented Categories (empty)",
        "HKCR\\Component Categories\\{00021493-0000-0000-C000-000000000046} (empty)",
        "HKCR\\Component Categories\\{00021494-0000-0000-C000-000000000046} (empty)",
        "HKCR\\TypeLib (empty)",
        "HKCU\\Software\\Microsoft\\Internet Explorer\\Explorer Bars (empty)",
        "HKCU\\Software\\Microsoft\\Internet Explorer\\MenuExt (empty)",
        "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component "
        "Categories\\{00021493-0000-0000-C000-000000000046} (empty)",
        "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component "
        "Categories\\{00021494-0000-0000-C000-000000000046} (empty)",
        "HKLM\\Software\\Microsoft\\Internet Explorer\\Explorer Bars (empty)",
        "HKLM\\Software\\Microsoft\\Internet Explorer\\Extensions (empty)",
    });
    EXPECT_TRUE(SameLines(left, DumpStore()));

    // Unregistering again must succeed with nothing left to delete, and must change nothing.
    EXPECT_EQ(com::S_OK, module_.UnregisterServer());
    EXPECT_TRUE(SameLines(left, DumpStore()));
}

TEST_F(RegistrationTest, RegisteringWritesTheEmptyErrorLogAndUnregisteringDeletesIt) {
    fs::create_directories(error_log_.parent_path());
    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before the module replaces the log.
    std::ofstream(error_log_) << "<html>failures of the last job</html>";
    ASSERT_EQ(com::S_OK, module_.RegisterServer());
    EXPECT_NE(std::string::npos, ReadTextFile(error_log_).find("<p>Log is empty</p>"));
    ASSERT_EQ(com::S_OK, module_.UnregisterServer());
    EXPECT_FALSE(fs::exists(error_log_));
}

TEST_F(RegistrationTest, AnErrorLogThatCannotBeWrittenIsShownAndRegistrationGoesOn) {
    fs::create_directories(home_ / ".local");
    // A plain file in place of the "share" folder makes it impossible to create the log's folder
    // below it.
    std::ofstream(home_ / ".local" / "share") << "a file where the folder should be";
    EXPECT_EQ(com::S_OK, module_.RegisterServer());
    // Asserted rather than expected, because the next line reads the first message and must not
    // run on an empty list.
    ASSERT_EQ(1u, dialogs_.messages.size());
    EXPECT_NE(std::string::npos, dialogs_.messages[0].first.find("error_log.html"));
    EXPECT_TRUE(SameLines(Registered(), DumpStore()));
}

TEST_F(RegistrationTest, TheNativeHostManifestsNameTheHostBesideTheModuleAndGoAgain) {
    ASSERT_EQ(com::S_OK, module_.RegisterServer());
    for (const fs::path& folder : ManifestFolders()) {
        SCOPED_TRACE(folder.string());
        const fs::path file = folder / "com.korvocomputers.harvexa.json";
        ASSERT_TRUE(fs::exists(file));
        // Parsing throws on malformed JSON, which the test framework reports as a failure for the
        // folder named in the trace.
        const nlohmann::json manifest = nlohmann::json::parse(ReadTextFile(file));
        EXPECT_EQ("com.korvocomputers.harvexa", manifest["name"]);
        EXPECT_EQ("stdio", manifest["type"]);
        EXPECT_EQ((module_path_.parent_path() / "HarvexaHost").string(), manifest["path"]);
        EXPECT_EQ(nlohmann::json::array({kExtensionOrigin}), manifest["allowed_origins"]);
        // Exactly one entry in the folder, so nothing such as a temporary file may be left beside
        // the manifest.
        EXPECT_EQ(1u, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    ASSERT_EQ(com::S_OK, module_.UnregisterServer());
    for (const fs::path& folder : ManifestFolders()) {
        SCOPED_TRACE(folder.string());
        // Only the manifest goes; the folder may hold the manifests of other programs and stays.
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_FALSE(fs::exists(folder / "com.korvocomputers.harvexa.json"));
    }
}

TEST_F(RegistrationTest, TheConfigurationHomeDecidesWhereTheBrowsersFoldersAre) {
    const fs::path config = dir_.path() / "config";
    // Set after the fixture has loaded the module, so the test passes only if the module reads the
    // variable when registering, not once at load time.
    ScopedVariable config_home("XDG_CONFIG_HOME", config.c_str());
    ScopedVariable no_more("HARVEXA_BROWSER_CONFIG", std::nullopt);
    ASSERT_EQ(com::S_OK, module_.RegisterServer());
    EXPECT_TRUE(fs::exists(config / "chromium/NativeMessagingHosts/com.korvocomputers.harvexa.json"));
    // The default location must not even be created once the variable names another one.
    EXPECT_FALSE(fs::exists(home_ / ".config"));
}

}  // namespace
}  // namespace harvexa::test
