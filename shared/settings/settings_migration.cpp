/*
 * Carries an older version's settings into the current settings key at start-up.
 * MigrateSettingsIfNeeded checks the marker there, ChooseMigrationSource picks one old key, and
 * MigrateOldSettings copies fixed lists of texts and numbers, sets the marker and removes the old
 * trees. Deletion has to come last because the copy reads from one of those trees.
 */
#include "shared/settings/settings_migration.h"

#include <cstdint>
#include <string>

#include "shared/settings/registry_key.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"

namespace harvexa {
namespace {

using namespace settings;

// Passed as the fallback of a read, so getting a sentinel back means the old value is absent or
// unreadable, and the settings key keeps what it has.
constexpr const char* kTextSentinel = "marbleta05";
constexpr std::uint32_t kNumberSentinel = 4294967279u;  // -17

constexpr const char* kCopiedTexts[] = {
    kBrowseDir, kFilter,  "Folder0", "Folder1",     "Folder2", "Folder3",
    "Folder4",  kProxyName, kExpPath, kImpPath, kListFileName, kWavePath,
};

constexpr const char* kCopiedNumbers[] = {
    kDownloadType, kFilterOn, kOptionsOn, kProxyPort, kProxyType, kSfAction,
    kSfnaOn,       kStatusOn, kPopNotOn,  kWavNotOn,  kAlwaysUsePrefix, kAddPrefix,
};

// Newest first; 1.0 is taken without a test.
constexpr const char* kTestedSources[] = {kOldKeyPath21, kOldKeyPath20, kOldKeyPath12};
constexpr const char* kDeletionOrder[] = {kOldKeyPath10, kOldKeyPath12, kOldKeyPath20, kOldKeyPath21};

}  // namespace

const char* ChooseMigrationSource() {
    for (const char* source : kTestedSources) {
        // A missing key or marker reads as 0, so the search moves on to the next older version.
        if (RegistryKey::ReadDword(reg::Root::CurrentUser, source, kCpDone, 0) == 1) return source;
    }
    return kOldKeyPath10;
}

void MigrateOldSettings(std::string_view source_key_path) {
    const RegistryKey source(reg::Root::CurrentUser, std::string(source_key_path));
    const RegistryKey target = SettingsKey();
    for (const char* name : kCopiedTexts) {
        const std::string text = source.ReadString(name, kTextSentinel);
        if (text != kTextSentinel) target.WriteString(name, text);
    }
    for (const char* name : kCopiedNumbers) {
        const std::uint32_t number = source.ReadDword(name, kNumberSentinel);
        if (number != kNumberSentinel) target.WriteDword(name, number);
    }
    // Written even when no value was found to copy, so a user without old settings is not migrated
    // again at the next start.
    target.WriteDword(kCpDone, 1);
    for (const char* old_key : kDeletionOrder) RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, old_key);
}

bool MigrateSettingsIfNeeded() {
    if (SettingsKey().ReadDword(kCpDone, kDefaultCpDone) != 0) return false;
    MigrateOldSettings(ChooseMigrationSource());
    return true;
}

}  // namespace harvexa
