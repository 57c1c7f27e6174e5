/*
 * Moves the bar's options between the settings key and BarSettings. A read takes all options
 * through one opened key, while a store opens the key again for its single value. Numbers lie in
 * the key as unsigned 32-bit values, so the signed options are converted in both directions.
 */
#include "browser_module/korvo_bar/bar_settings.h"

#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"
#include "shared/settings/short_setting.h"

namespace harvexa {

using namespace settings;

BarSettings ReadBarSettings() {
    const RegistryKey key = SettingsKey();
    // A stored 40000 comes back as -25536, and so does 4294941760, the form that StoreShortSetting
    // writes for it. The fallback passes through the same conversion.
    const auto readShort = [&](const char* name, std::uint32_t fallback) {
        return ShortFromStored(key.ReadDword(name, fallback));
    };
    // Keeps all 32 bits: a stored 0xFFFFFFFF reads as -1, and StoreLongSetting writes it back as
    // the same number.
    const auto readLong = [&](const char* name, std::uint32_t fallback) {
        return static_cast<std::int32_t>(key.ReadDword(name, fallback));
    };
    BarSettings options;
    options.downloadMethod = readShort(kDownloadType, kDefaultDownloadType);
    options.sfAction = readShort(kSfAction, kDefaultSfAction);
    options.proxyType = readShort(kProxyType, kDefaultProxyType);
    options.proxyName = key.ReadString(kProxyName, "");
    options.proxyPort = readShort(kProxyPort, kDefaultProxyPort);
    options.graterOn = readLong(kGraterOn, kDefaultGraterOn);
    options.graterSize = readLong(kGraterSize, kDefaultGraterSize);
    options.graterType = readLong(kGraterType, kDefaultGraterType);
    options.smallerOn = readLong(kSmallerOn, kDefaultSmallerOn);
    options.smallerSize = readLong(kSmallerSize, kDefaultSmallerSize);
    options.smallerType = readLong(kSmallerType, kDefaultSmallerType);
    return options;
}

void StoreShortSetting(std::string_view valueName, std::int16_t value) {
    SettingsKey().WriteDword(valueName, StoredFromShort(value));
}

void StoreLongSetting(std::string_view valueName, std::int32_t value) {
    SettingsKey().WriteDword(valueName, static_cast<std::uint32_t>(value));
}

void StoreTextSetting(std::string_view valueName, std::string_view text) {
    SettingsKey().WriteString(valueName, text);
}

}  // namespace harvexa
