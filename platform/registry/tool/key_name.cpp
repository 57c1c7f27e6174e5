/*
 * Splits a key name at its first backslash, finds the root in a fixed table and stores its long
 * name with the remaining subkey.
 */
#include "platform/registry/tool/key_name.h"

#include <strings.h>

namespace harvexa::reg::tool {
namespace {

struct RootName {
    const char* short_name;
    const char* long_name;
    Hkey key;
};

constexpr RootName kRoots[] = {
    {"HKCU", "HKEY_CURRENT_USER", kHkeyCurrentUser},
    {"HKLM", "HKEY_LOCAL_MACHINE", kHkeyLocalMachine},
    {"HKCR", "HKEY_CLASSES_ROOT", kHkeyClassesRoot},
};

// Sizes are compared first, since strncasecmp over two characters alone would let "HK" match
// "HKCU".
bool SameName(std::string_view a, const char* b) {
    const std::string_view other(b);
    return a.size() == other.size() && strncasecmp(a.data(), b, a.size()) == 0;
}

}  // namespace

bool ParseKeyName(std::string_view text, KeyName* key) {
    const std::size_t slash = text.find('\\');
    const std::string_view root = text.substr(0, slash);
    // For "hkcu\Software\" the root is "hkcu" and the subkey "Software"; a name without a
    // backslash is all root.
    std::string_view subkey = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    if (!subkey.empty() && subkey.back() == '\\') subkey.remove_suffix(1);
    for (const RootName& candidate : kRoots) {
        if (SameName(root, candidate.short_name) || SameName(root, candidate.long_name)) {
            // The fields are filled before the subkey is checked, so `*key` means something only
            // when the result is true.
            key->root = candidate.key;
            key->root_name = candidate.long_name;
            key->subkey = subkey;
            // A doubled backslash or one at the start of the subkey names no key.
            return subkey.find("\\\\") == std::string_view::npos && (subkey.empty() || subkey.front() != '\\');
        }
    }
    return false;
}

}  // namespace harvexa::reg::tool
