/*
 * Takes the policy's three settings as raw numbers from one key. Ranges are not checked here:
 * CExistingFilePolicy asks on an unknown action and treats any non-zero flag as set.
 */
#include "main_program/engine/existing_file/existing_file_settings.h"

#include "shared/settings/registry_key.h"

namespace harvexa {

ExistingFileSettings ExistingFileSettings::Read() {
    const RegistryKey key(reg::Root::CurrentUser, settings::kSettingsKeyPath);
    ExistingFileSettings read;
    read.sf_action = key.ReadDword(settings::kSfAction, settings::kDefaultSfAction);
    read.add_prefix = key.ReadDword(settings::kAddPrefix, settings::kDefaultAddPrefix);
    read.always_use_prefix = key.ReadDword(settings::kAlwaysUsePrefix, settings::kDefaultAlwaysUsePrefix);
    return read;
}

}  // namespace harvexa
