/*
 * Decides whether the size filter is offered, applies it and words the result. Sizes are judged as
 * they stand during the call, so one that arrives later is not filtered until the next call.
 */
#include "main_program/picker/size_filter.h"

#include "shared/settings/settings_key.h"

namespace harvexa {

bool SizeFilterOffered()
{
    const RegistryKey key = SettingsKey();
    // Either rule is enough to offer the filter.
    return key.ReadDword(settings::kGraterOn, settings::kDefaultGraterOn) != 0 ||
           key.ReadDword(settings::kSmallerOn, settings::kDefaultSmallerOn) != 0;
}

int ApplySizeFilter(LinkRows& rows, const SizeLimits& limits)
{
    int deselected = 0;
    for (std::size_t row = 0; row < rows.Count(); ++row) {
        if (!limits.Passes(rows.Size(row))) {
            rows.SetTicked(row, false);
            ++deselected;
        }
    }
    return deselected;
}

std::string SizeFilterMessage(int deselected)
{
    return std::to_string(deselected) +
           " file(s) deselected according to the file size filter. Go to the program's settings "
           "to make adjustments if necessary.";
}

}  // namespace harvexa
