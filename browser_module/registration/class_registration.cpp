/*
 * Registers the module's COM classes and type library below the classes root, and removes them
 * again. One table describes the classes and drives both directions, so a class added there is
 * written and deleted alike. Each class gets its two ProgIDs and a freshly rebuilt CLSID key, and
 * the type library follows once for the whole module. A failed write does not stop the rest; it
 * only turns the final result false.
 */
#include "browser_module/registration/class_registration.h"

#include <string_view>
#include <vector>

#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "shared/identifiers/fixed_identifiers.h"
#include "shared/settings/registry_key.h"

namespace harvexa::browser {

namespace {

constexpr reg::Root kClasses = reg::Root::ClassesRoot;

// One value of a key below a class's "CLSID\{...}" ("" names the key itself, an empty name
// the default value); an entry without a value name and data is an empty key.
struct ClassEntry {
    std::string_view subkey;
    std::string_view name;
    std::string data;
    // Tells a key that is to have no value at all from one whose value is an empty text.
    bool empty_key = false;
};

// The versioned ProgID names one version of the class; the plain one stays the same and points to
// the current version through "CurVer".
struct ClassDescription {
    com::CLSID clsid;
    std::string_view description;
    std::string_view prog_id;
    std::string_view versioned_prog_id;
    bool control;  // an ActiveX control the side bar's page embeds
};

constexpr ClassDescription kModuleClasses[] = {
    {ids::kKorvoBarClsid, "KorvoBar Class", ids::kKorvoBarProgId, ids::kKorvoBarVersionedProgId, true},
    {ids::kKorvoDownClsid, "KorvoDown Class", ids::kKorvoDownProgId, ids::kKorvoDownVersionedProgId, false},
};

constexpr std::string_view kTypeLibraryName = "KDown 1.0 Type Library";

std::string ClassKey(const com::CLSID& clsid) { return "CLSID\\" + com::FormatGuid(clsid); }
std::string TypeLibraryKey() { return "TypeLib\\" + com::FormatGuid(ids::kKdownLibTypeLibrary); }

// Lists everything below the class's CLSID key. "InprocServer32" occurs twice because it carries
// two values: the module path as its default and the threading model by name. "Apartment" tells
// COM to run the object on a single-threaded apartment's thread.
std::vector<ClassEntry> ClassEntries(const ClassDescription& type, const std::string& module_path) {
    std::vector<ClassEntry> entries = {
        {"", "", std::string(type.description)},
        {"ProgID", "", std::string(type.versioned_prog_id)},
        {"VersionIndependentProgID", "", std::string(type.prog_id)},
        {"Programmable", "", "", true},
        {"InprocServer32", "", module_path},
        {"InprocServer32", "ThreadingModel", "Apartment"},
    };
    if (type.control) {
        entries.push_back({"Control", "", "", true});
        entries.push_back({"Insertable", "", "", true});
        // The default value joins path and number, for example "/opt/harvexa/Harvexa.so, 102".
        entries.push_back({"ToolboxBitmap32", "", module_path + ", 102"});
        // The general status is 0, while the subkey "1" holds the flags for the content view:
        // 131072 + 256 + 128 + 16 + 1 = 131473.
        entries.push_back({"MiscStatus", "", "0"});
        // SETCLIENTSITEFIRST, ACTIVATEWHENVISIBLE, INSIDEOUT, CANTLINKINSIDE, RECOMPOSEONRESIZE.
        entries.push_back({"MiscStatus\\1", "", "131473"});
    }
    entries.push_back({"TypeLib", "", com::FormatGuid(ids::kKdownLibTypeLibrary)});
    if (type.control) entries.push_back({"Version", "", "1.0"});
    return entries;
}

// An empty subkey gives the key itself without a trailing backslash, which the entry for a class's
// description relies on.
std::string Join(std::string_view key, std::string_view subkey) {
    return subkey.empty() ? std::string(key) : std::string(key) + "\\" + std::string(subkey);
}

bool CreateEmptyKey(const std::string& path) {
    // The key is created only for its presence. The handle is released when the scoped object goes
    // out of scope.
    reg::ScopedKey key;
    return reg::RegCreateKeyEx(reg::RootKey(kClasses), path, key.receive()) == reg::kErrorSuccess;
}

bool WriteText(const std::string& path, std::string_view name, std::string_view data) {
    return RegistryKey::WriteString(kClasses, path, name, data);
}

bool RegisterClass(const ClassDescription& type, const std::string& module_path) {
    const std::string clsid = com::FormatGuid(type.clsid);
    bool written = true;
    for (std::string_view prog_id : {type.versioned_prog_id, type.prog_id}) {
        // With &= the call on the right is always made, unlike with &&, so one failure is
        // remembered without skipping later writes.
        written &= WriteText(std::string(prog_id), "", type.description);
        written &= WriteText(Join(prog_id, "CLSID"), "", clsid);
    }
    written &= WriteText(Join(type.prog_id, "CurVer"), "", type.versioned_prog_id);

    const std::string class_key = ClassKey(type.clsid);
    // Clears what an earlier registration left, so values no longer listed do not survive. This
    // also removes the scripting category mark below the key. The outcome of the deletion does not
    // count towards the result.
    RegistryKey::DeleteKeyTree(kClasses, class_key);
    for (const ClassEntry& entry : ClassEntries(type, module_path)) {
        const std::string path = Join(class_key, entry.subkey);
        written &= entry.empty_key ? CreateEmptyKey(path) : WriteText(path, entry.name, entry.data);
    }
    return written;
}

bool RegisterTypeLibrary(const std::string& module_path) {
    const std::string version = TypeLibraryKey() + "\\1.0";
    // Cuts at the last '/': "/opt/harvexa/Harvexa.so" gives "/opt/harvexa". A path without any '/'
    // is kept whole, because substr then runs to the end.
    const std::string folder = module_path.substr(0, module_path.rfind('/'));
    bool written = WriteText(version, "", kTypeLibraryName);
    written &= WriteText(version + "\\0\\linux", "", module_path);
    written &= WriteText(version + "\\FLAGS", "", "0");
    written &= WriteText(version + "\\HELPDIR", "", folder);
    return written;
}

// Deleting what is already gone is no failure.
bool Deleted(long result) { return result == reg::kErrorSuccess || result == reg::kErrorFileNotFound; }

}  // namespace

// Needs the full path of the module file, which is written as the server of each class and as the
// type library's location.
bool RegisterClasses(const std::string& module_path) {
    bool written = true;
    for (const ClassDescription& type : kModuleClasses) written &= RegisterClass(type, module_path);
    written &= RegisterTypeLibrary(module_path);
    return written;
}

// Can be repeated: keys that are already gone count as deleted, and each deletion is tried even
// after one has failed.
bool UnregisterClasses() {
    bool deleted = true;
    for (const ClassDescription& type : kModuleClasses) {
        deleted &= Deleted(RegistryKey::DeleteKeyTree(kClasses, type.versioned_prog_id));
        deleted &= Deleted(RegistryKey::DeleteKeyTree(kClasses, type.prog_id));
        deleted &= Deleted(RegistryKey::DeleteKeyTree(kClasses, ClassKey(type.clsid)));
    }
    // Removes the key above the version, so every registered version of this type library goes,
    // not just 1.0.
    deleted &= Deleted(RegistryKey::DeleteKeyTree(kClasses, TypeLibraryKey()));
    return deleted;
}

}  // namespace harvexa::browser
