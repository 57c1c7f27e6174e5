#pragma once

#include <string_view>

namespace harvexa {

// The older version's key to copy from: the newest of 2.1, 2.0 and 1.2 whose "CPDONE" is
// exactly 1, else 1.0 without a test.
const char* ChooseMigrationSource();

// Copies the older version's values (those not equal to their sentinel) into the settings
// key, writes "CPDONE" = 1 and deletes the key trees of all older versions. Failures are
// ignored.
void MigrateOldSettings(std::string_view source_key_path);

// Start-up's decision: migrates from ChooseMigrationSource() when the settings key's
// "CPDONE" is 0 or absent. True when it migrated.
bool MigrateSettingsIfNeeded();

}  // namespace harvexa
