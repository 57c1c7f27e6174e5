/*
 * Reads the size filter's two limits from the settings and turns them into bytes; a limit that is
 * switched off keeps the default that lets each size pass on its side.
 */
#include "main_program/engine/size_query/size_limits.h"

#include "shared/settings/settings_key.h"

namespace harvexa {
namespace {

// "Size" KB, or MB when "Type" is not 0.
std::uint64_t LimitBytes(std::uint32_t size, std::uint32_t type) {
    // Widened before multiplying: 4194304 KB would wrap to 0 in 32 bits. A size of 5 with type 1
    // gives 5 * 1024 * 1024 = 5242880.
    const std::uint64_t kilobytes = std::uint64_t{size} * 1024;
    return type != 0 ? kilobytes * 1024 : kilobytes;
}

}  // namespace

SizeLimits SizeLimits::Read() {
    const RegistryKey key = SettingsKey();
    SizeLimits limits;
    if (key.ReadDword(settings::kGraterOn, settings::kDefaultGraterOn) != 0) {
        limits.upper = LimitBytes(key.ReadDword(settings::kGraterSize, settings::kDefaultGraterSize),
                                  key.ReadDword(settings::kGraterType, settings::kDefaultGraterType));
    }
    if (key.ReadDword(settings::kSmallerOn, settings::kDefaultSmallerOn) != 0) {
        limits.lower = LimitBytes(key.ReadDword(settings::kSmallerSize, settings::kDefaultSmallerSize),
                                  key.ReadDword(settings::kSmallerType, settings::kDefaultSmallerType));
    }
    return limits;
}

}  // namespace harvexa
