/*
 * Writes the registry entries that make the band a COM class, an explorer bar and a toolbar
 * button, and takes them out again. RegisterSideBar treats the class keys and the category as
 * essential and returns SELFREG_E_CLASS when one can't be written; the button, the menu texts and
 * the bar size are best effort. UnregisterSideBar gives up only when the category key can't be
 * deleted. Both finish their work on the band's own keys by dropping the category caches.
 */
#include "side_bar/band/band_registration.h"

#include <filesystem>
#include <string_view>

#include "platform/registry/registry.h"
#include "side_bar/band/band_identifiers.h"

namespace harvexa::side_bar {
namespace {

using reg::kHkeyClassesRoot;
using reg::kHkeyCurrentUser;
using reg::kHkeyLocalMachine;

constexpr char kInfoBandCategory[] = "{00021493-0000-0000-C000-000000000046}";
constexpr char kDeskBandCategory[] = "{00021494-0000-0000-C000-000000000046}";
// The browser's own handler of buttons that open an explorer bar.
constexpr char kExplorerBarButtonHandler[] = "{E0DD6CAB-2D10-11D2-8F1A-0000F87ABD16}";
constexpr char kDiscardableCategories[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component Categories\\";

std::string BandKey() { return "CLSID\\" + com::FormatGuid(kBandClsid); }
std::string ExtensionKey(const com::GUID& button) {
    return "Software\\Microsoft\\Internet Explorer\\Extensions\\" + com::FormatGuid(button);
}
std::string ExplorerBarKey() { return "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\" + com::FormatGuid(kBandClsid); }
std::string InfoBandCategoryKey() { return BandKey() + "\\Implemented Categories\\" + kInfoBandCategory; }

bool WriteText(reg::Hkey root, const std::string& key, std::string_view name, const std::string& text) {
    // The size counts the terminating NUL, as REG_SZ data does: "Yes" is stored as 4 bytes.
    return reg::RegSetKeyValue(root, key, name, reg::kRegSz, text.c_str(), static_cast<std::uint32_t>(text.size() + 1)) ==
           reg::kErrorSuccess;
}

// Windows caches the classes of a category under "Enum"; deleting the caches keeps a stale list
// from hiding a new band or showing a removed one.
void DeleteCategoryCaches() {
    for (const char* category : {kInfoBandCategory, kDeskBandCategory}) {
        reg::RegDeleteTree(kHkeyClassesRoot, std::string("Component Categories\\") + category + "\\Enum");
    }
    for (const char* category : {kInfoBandCategory, kDeskBandCategory}) {
        reg::RegDeleteTree(kHkeyCurrentUser, std::string(kDiscardableCategories) + category + "\\Enum");
    }
}

// The component categories manager's part: the class implements the category.
bool RegisterInfoBandCategory() {
    reg::ScopedKey key;
    // The key gets no values: its presence under the class is what declares the category.
    return reg::RegCreateKeyEx(kHkeyClassesRoot, InfoBandCategoryKey(), key.receive()) == reg::kErrorSuccess;
}

// Removes the category from the class, and the class's category list once it is empty.
bool UnregisterInfoBandCategory() {
    const long deleted = reg::RegDeleteKey(kHkeyClassesRoot, InfoBandCategoryKey());
    // A key already gone counts as removed, so unregistering a class without the category doesn't
    // fail here.
    if (deleted != reg::kErrorSuccess && deleted != reg::kErrorFileNotFound) return false;
    reg::RegDeleteKey(kHkeyClassesRoot, BandKey() + "\\Implemented Categories");
    return true;
}

std::string FolderOf(const std::string& module_path) { return module_path.substr(0, module_path.rfind('/')); }

}  // namespace

com::HRESULT RegisterSideBar(const std::string& module_path) {
    // The writes run in order and stop at the first failure. The empty name is a key's default
    // value: the display name for the class, the library to load for InprocServer32. "Apartment"
    // has COM create the band in a single-threaded apartment.
    if (!WriteText(kHkeyClassesRoot, BandKey(), "", "&Download Harvexa Bar") ||
        !WriteText(kHkeyClassesRoot, BandKey() + "\\InprocServer32", "", module_path) ||
        !WriteText(kHkeyClassesRoot, BandKey() + "\\InprocServer32", "ThreadingModel", "Apartment")) {
        return com::SELFREG_E_CLASS;
    }

    reg::ScopedKey button;
    // The button is optional: when this machine-wide key can't be created, its values are skipped
    // and registration goes on.
    if (reg::RegCreateKeyEx(kHkeyLocalMachine, ExtensionKey(kBarButtonGuid), button.receive()) == reg::kErrorSuccess) {
        const std::string button_key = ExtensionKey(kBarButtonGuid);
        WriteText(kHkeyLocalMachine, button_key, "ButtonText", "Harvexa Bar");
        WriteText(kHkeyLocalMachine, button_key, "Default Visible", "Yes");
        WriteText(kHkeyLocalMachine, button_key, "HotIcon", module_path + ",105");
        WriteText(kHkeyLocalMachine, button_key, "Icon", module_path + ",104");
        WriteText(kHkeyLocalMachine, button_key, "CLSID", kExplorerBarButtonHandler);
        WriteText(kHkeyLocalMachine, button_key, "BandCLSID", com::FormatGuid(kBandClsid));
    }

    if (!RegisterInfoBandCategory()) return com::SELFREG_E_CLASS;

    WriteText(kHkeyClassesRoot, BandKey(), "MenuText", "Download &Harvexa's Bar");
    WriteText(kHkeyClassesRoot, BandKey(), "HelpText", "Opens Download Harvexa's Bar for monitoring download process");

    // Little-endian, as the browser reads it.
    const std::uint8_t bar_size[4] = {static_cast<std::uint8_t>(kBarSize), static_cast<std::uint8_t>(kBarSize >> 8),
                                      static_cast<std::uint8_t>(kBarSize >> 16), static_cast<std::uint8_t>(kBarSize >> 24)};
    // kBarSize is 215 + 15 = 230, so the bytes are E6 00 00 00. A failed write in either root
    // doesn't fail the registration.
    for (reg::Hkey root : {kHkeyCurrentUser, kHkeyLocalMachine}) {
        reg::RegSetKeyValue(root, ExplorerBarKey(), "BarSize", reg::kRegBinary, bar_size, sizeof bar_size);
    }

    DeleteCategoryCaches();
    return com::S_OK;
}

com::HRESULT UnregisterSideBar(const std::string& module_path) {
    std::error_code ignored;
    // The error-code overload reports a failure in `ignored` instead of throwing, and a folder
    // that still has contents isn't removed.
    std::filesystem::remove(FolderOf(module_path) + "/Tolvane", ignored);

    if (!UnregisterInfoBandCategory()) return com::SELFREG_E_CLASS;

    // Subkeys go before the class key, because RegDeleteKey doesn't remove a key that still has
    // subkeys.
    reg::RegDeleteKey(kHkeyClassesRoot, BandKey() + "\\InprocServer32");
    reg::RegDeleteKey(kHkeyClassesRoot, BandKey() + "\\Implemented Categories");
    reg::RegDeleteKey(kHkeyClassesRoot, BandKey());
    reg::RegDeleteKey(kHkeyLocalMachine, ExtensionKey(kBarButtonGuid));

    // RegDeleteTree takes a key with everything below it, so it also clears what the plain deletes
    // above had to leave, such as a button key that has gained subkeys.
    reg::RegDeleteTree(kHkeyLocalMachine, ExplorerBarKey());
    reg::RegDeleteTree(kHkeyCurrentUser, ExplorerBarKey());
    reg::RegDeleteTree(kHkeyClassesRoot, InfoBandCategoryKey());
    reg::RegDeleteTree(kHkeyLocalMachine, ExtensionKey(kBarButtonGuid));
    DeleteCategoryCaches();

    reg::RegDeleteTree(kHkeyCurrentUser, kAllFilesMenuKey);
    reg::RegDeleteTree(kHkeyLocalMachine, ExtensionKey(kDownloadButtonGuid));
    return com::S_OK;
}

}  // namespace harvexa::side_bar
