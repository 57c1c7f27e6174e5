/*
 * Writes and removes the registry entries that tie the module to the browser: two context-menu
 * items, a toolbar button and the scripting category marks. Paths are built by joining the install
 * folder and a file name with '/', so the folder must come without a final one. Removal covers
 * more than is written here, since it also clears side bar keys and category caches.
 */
#include "browser_module/registration/browser_entries.h"

#include "platform/com/guid.h"
#include "shared/identifiers/fixed_identifiers.h"
#include "shared/settings/registry_key.h"

namespace harvexa::browser {

namespace {

constexpr char kSafeForScripting[] = "{7DD95801-9882-11CF-9FA9-00AA006C42C4}";
// The browser's own handler of toolbar buttons that start a program.
constexpr char kProgramButtonHandler[] = "{1FBA04EE-3024-11d2-8F1F-0000F87ABD16}";
constexpr char kExplorerBarsCategory[] = "{00021493-0000-0000-C000-000000000046}";
constexpr char kDeskBandsCategory[] = "{00021494-0000-0000-C000-000000000046}";
constexpr char kDiscardableCategories[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component Categories\\";

// The button's GUID names its key, so writing and deleting must both go through this helper to
// reach the same place.
std::string ExtensionKey(const com::GUID& button) {
    return "Software\\Microsoft\\Internet Explorer\\Extensions\\" + com::FormatGuid(button);
}

std::string ImplementedCategoryKey(const com::CLSID& clsid, const char* category) {
    return "CLSID\\" + com::FormatGuid(clsid) + "\\Implemented Categories\\" + category;
}

}  // namespace

void WriteBrowserEntries(const std::string& module_folder) {
    using reg::Root;
    // The empty value name means the key's default value, where the browser looks for the page to
    // run. With the folder "/opt/harvexa" it becomes "/opt/harvexa/Harvexa.html".
    RegistryKey::WriteString(Root::CurrentUser, kAllFilesMenuKey, "", module_folder + "/" + kAllFilesPage);
    RegistryKey::WriteString(Root::CurrentUser, kHighlightedFilesMenuKey, "", module_folder + "/" + kHighlightedFilesPage);
    // Limits this item to clicks on a selection. The item for all files gets no such value and is
    // therefore not limited.
    RegistryKey::WriteDword(Root::CurrentUser, kHighlightedFilesMenuKey, "Contexts", kSelectionContext);

    const RegistryKey button(Root::LocalMachine, ExtensionKey(ids::kDownloadButtonGuid));
    button.WriteString("ButtonText", "Download");
    button.WriteString("MenuText", "Harvexa: Download All Files");
    button.WriteString("MenuStatusBar", "Download");
    // Selects the browser's own handler, which starts the program named in "Exec" below.
    button.WriteString("Clsid", kProgramButtonHandler);
    button.WriteString("Default Visible", "Yes");
    button.WriteString("Icon", module_folder + "/icon1.ico");
    button.WriteString("HotIcon", module_folder + "/icon2.ico");
    button.WriteString("Exec", module_folder + "/Harvexa");

    // The key's presence is what marks the class; its default value is left empty. These keys lie
    // below the class's CLSID key, which RegisterClass deletes and rebuilds, so the classes must
    // be registered before this runs.
    RegistryKey::WriteString(Root::ClassesRoot, ImplementedCategoryKey(ids::kKorvoBarClsid, kSafeForScripting), "", "");
    RegistryKey::WriteString(Root::ClassesRoot, ImplementedCategoryKey(ids::kKorvoDownClsid, kSafeForScripting), "", "");
    RegistryKey::WriteString(Root::ClassesRoot, std::string("Component Categories\\") + kSafeForScripting, "409",
                             "Controls that are safely scriptable");
}

void DeleteBrowserEntries() {
    using reg::Root;
    // Whole trees are removed, so values added below these keys by others go too. The category
    // marks of the two classes are not deleted here; they disappear with their CLSID keys in
    // UnregisterClasses.
    RegistryKey::DeleteKeyTree(Root::CurrentUser, kAllFilesMenuKey);
    RegistryKey::DeleteKeyTree(Root::CurrentUser, kHighlightedFilesMenuKey);
    RegistryKey::DeleteKeyTree(Root::LocalMachine, ExtensionKey(ids::kDownloadButtonGuid));

    // The same path is used under both the machine and the user root.
    const std::string explorer_bar =
        "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\" + com::FormatGuid(ids::kSideBarBandClsid);
    RegistryKey::DeleteKeyTree(Root::LocalMachine, explorer_bar);
    RegistryKey::DeleteKeyTree(Root::CurrentUser, explorer_bar);
    RegistryKey::DeleteKeyTree(Root::ClassesRoot, ImplementedCategoryKey(ids::kSideBarBandClsid, kExplorerBarsCategory));
    RegistryKey::DeleteKeyTree(Root::LocalMachine, ExtensionKey(ids::kBarButtonGuid));
    // Only the "Enum" subkey, the cached list of classes, is removed. The categories themselves
    // belong to the system and stay.
    for (const char* category : {kExplorerBarsCategory, kDeskBandsCategory}) {
        RegistryKey::DeleteKeyTree(Root::ClassesRoot, std::string("Component Categories\\") + category + "\\Enum");
    }
    // The user's own copies of the same two caches.
    for (const char* category : {kExplorerBarsCategory, kDeskBandsCategory}) {
        RegistryKey::DeleteKeyTree(Root::CurrentUser, std::string(kDiscardableCategories) + category + "\\Enum");
    }
}

}  // namespace harvexa::browser
