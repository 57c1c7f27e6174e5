#pragma once

#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace harvexa::reg::tool {

// A key as the command line names it: ROOT[\subkey], ROOT one of HKCU, HKLM, HKCR or their
// long names, in any letter case.
struct KeyName {
    Hkey root = 0;
    std::string root_name;  // always the long name, as output shows it
    std::string subkey;     // without a final backslash

    std::string Full() const { return subkey.empty() ? root_name : root_name + "\\" + subkey; }
};

bool ParseKeyName(std::string_view text, KeyName* key);

}  // namespace harvexa::reg::tool
