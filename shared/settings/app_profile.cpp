/*
 * Maps section and entry names onto values below the current user's registry root. SectionPath
 * joins the registry key, the profile name and the section into a key path, and the four accessors
 * hand that path to RegistryKey's static calls. SetRegistryKey must come first; until then the
 * accessors return without touching the registry.
 */
#include "shared/settings/app_profile.h"

#include "shared/settings/registry_key.h"
#include "shared/settings/settings_names.h"

namespace harvexa {

std::string AppProfile::SectionPath(std::string_view section) const {
    if (registry_key_.empty()) return "";
    std::string path = "Software\\" + registry_key_;
    // An empty part adds no backslash: key "A", profile "P" and section "S" give "Software\A\P\S",
    // and without a profile "Software\A\S".
    for (std::string_view part : {std::string_view(profile_name_), section}) {
        if (!part.empty()) path.append("\\").append(part);
    }
    return path;
}

std::string AppProfile::GetProfileString(std::string_view section, std::string_view entry,
                                         std::string_view fallback) const {
    if (registry_key_.empty()) return std::string(fallback);
    return RegistryKey::ReadString(reg::Root::CurrentUser, SectionPath(section), entry, fallback);
}

bool AppProfile::WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) const {
    if (registry_key_.empty()) return false;
    return RegistryKey::WriteString(reg::Root::CurrentUser, SectionPath(section), entry, value);
}

std::uint32_t AppProfile::GetProfileInt(std::string_view section, std::string_view entry, int fallback) const {
    if (registry_key_.empty()) return static_cast<std::uint32_t>(fallback);
    // Negative numbers travel as their unsigned bit pattern: -1 is written, and returned as a
    // default, as 4294967295.
    return RegistryKey::ReadDword(reg::Root::CurrentUser, SectionPath(section), entry,
                                  static_cast<std::uint32_t>(fallback));
}

bool AppProfile::WriteProfileInt(std::string_view section, std::string_view entry, int value) const {
    if (registry_key_.empty()) return false;
    return RegistryKey::WriteDword(reg::Root::CurrentUser, SectionPath(section), entry,
                                   static_cast<std::uint32_t>(value));
}

AppProfile MainProgramProfile() {
    AppProfile profile;
    profile.SetRegistryKey(settings::kProfileRegistryKey);
    profile.SetProfileName("");
    return profile;
}

}  // namespace harvexa
