#pragma once

#include <cstdint>

#include "shared/settings/settings_names.h"

namespace harvexa {

// "SF Action": the stored answer for existing files.
enum class SfAction : std::uint32_t { Ask = 0, AutoRenameAll = 1, OverwriteAll = 2, SkipAll = 3, ResumeAll = 4 };

// The settings of the existing-file policy, read once per job.
struct ExistingFileSettings {
    std::uint32_t sf_action = settings::kDefaultSfAction;  // SfAction; any other value asks
    std::uint32_t add_prefix = settings::kDefaultAddPrefix;
    std::uint32_t always_use_prefix = settings::kDefaultAlwaysUsePrefix;

    // "SF Action", "AddPrefix" and "AlwaysUsePrefix" from the settings key; missing values
    // read as their defaults.
    static ExistingFileSettings Read();
};

}  // namespace harvexa
