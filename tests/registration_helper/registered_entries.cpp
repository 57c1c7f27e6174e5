/*
 * Lists which of the registration's registry keys exist now, so that a test can compare the state
 * before and after registering. A fixed table of root and path pairs is tried in order, and each
 * key that opens is returned as text with its root's short name in front. Only the keys are
 * checked, not their values.
 */
#include "tests/registration_helper/registered_entries.h"

#include <utility>

#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "shared/identifiers/fixed_identifiers.h"

namespace harvexa::test {

std::vector<std::string> PresentRegistrationKeys() {
    using reg::Root;
    const std::string explorer = "Software\\Microsoft\\Internet Explorer\\";
    const std::string band = com::FormatGuid(ids::kSideBarBandClsid);
    const std::string bars = "Component Categories\\{00021493-0000-0000-C000-000000000046}";
    const std::string bands = "Component Categories\\{00021494-0000-0000-C000-000000000046}";
    const std::string post_setup = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\";
    // Explorer Bars appears under both CurrentUser and LocalMachine with the same path, so only
    // the root prefix tells the two results apart.
    const std::pair<Root, std::string> keys[] = {
        {Root::ClassesRoot, ids::kKorvoDownProgId},
        {Root::ClassesRoot, ids::kKorvoDownVersionedProgId},
        {Root::ClassesRoot, ids::kKorvoBarProgId},
        {Root::ClassesRoot, ids::kKorvoBarVersionedProgId},
        {Root::ClassesRoot, "CLSID\\" + com::FormatGuid(ids::kKorvoDownClsid)},
        {Root::ClassesRoot, "CLSID\\" + com::FormatGuid(ids::kKorvoBarClsid)},
        {Root::ClassesRoot, "TypeLib\\" + com::FormatGuid(ids::kKdownLibTypeLibrary)},
        {Root::ClassesRoot, "CLSID\\" + band + "\\Implemented Categories\\{00021493-0000-0000-C000-000000000046}"},
        {Root::ClassesRoot, bars + "\\Enum"},
        {Root::ClassesRoot, bands + "\\Enum"},
        {Root::CurrentUser, explorer + "MenuExt\\Harvexa: Download All Files"},
        {Root::CurrentUser, explorer + "MenuExt\\Harvexa: Download Highlighted Files"},
        {Root::CurrentUser, explorer + "Explorer Bars\\" + band},
        {Root::CurrentUser, post_setup + bars + "\\Enum"},
        {Root::CurrentUser, post_setup + bands + "\\Enum"},
        {Root::LocalMachine, explorer + "Explorer Bars\\" + band},
        {Root::LocalMachine, explorer + "Extensions\\" + com::FormatGuid(ids::kDownloadButtonGuid)},
        {Root::LocalMachine, explorer + "Extensions\\" + com::FormatGuid(ids::kBarButtonGuid)},
    };
    std::vector<std::string> present;
    for (const auto& [root, path] : keys) {
        reg::ScopedKey key;
        // Any failure to open counts as absent, not just a missing key.
        if (reg::RegOpenKeyEx(reg::RootKey(root), path, key.receive()) != reg::kErrorSuccess) continue;
        // A root other than the first two is named HKLM, which fits the three roots in the table;
        // a fourth would need its own branch.
        const char* name = root == Root::ClassesRoot ? "HKCR\\" : root == Root::CurrentUser ? "HKCU\\" : "HKLM\\";
        present.push_back(name + path);
    }
    return present;
}

}  // namespace harvexa::test
