#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace harvexa {

// The main program's application-profile access (SetRegistryKey, GetProfileString,
// WriteProfileString, GetProfileInt). A section resolves to
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>, an empty profile name
// being left out, and is read and written through RegistryKey, so both paths see the same
// values. Without a registry key every read gives its default and every write fails.
class AppProfile {
public:
    void SetRegistryKey(std::string_view registry_key) { registry_key_ = registry_key; }
    void SetProfileName(std::string_view profile_name) { profile_name_ = profile_name; }

    // The key path below HKEY_CURRENT_USER of `section`; "" without a registry key.
    std::string SectionPath(std::string_view section) const;

    std::string GetProfileString(std::string_view section, std::string_view entry, std::string_view fallback) const;
    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) const;
    std::uint32_t GetProfileInt(std::string_view section, std::string_view entry, int fallback) const;
    bool WriteProfileInt(std::string_view section, std::string_view entry, int value) const;

private:
    std::string registry_key_;
    std::string profile_name_;
};

// The profile as start-up configures it: section "2.2" is the settings key.
AppProfile MainProgramProfile();

}  // namespace harvexa
