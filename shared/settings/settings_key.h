#pragma once

#include "shared/settings/registry_key.h"
#include "shared/settings/settings_names.h"

namespace harvexa {

// The one key that holds every setting: HKEY_CURRENT_USER\Software\KorvoComputers\Download Harvexa\2.2.
inline RegistryKey SettingsKey() { return RegistryKey(reg::Root::CurrentUser, settings::kSettingsKeyPath); }

}  // namespace harvexa
