#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace harvexa {

// The download options the side bar edits, as the control holds them: read once when the
// control is created, changed only through its put operations (each writes the settings
// key at once). The four 16-bit ones keep the low 16 bits of the stored number.
struct BarSettings {
    std::int16_t downloadMethod = 0;  // "Download Type"
    std::int16_t sfAction = 0;        // "SF Action"
    std::int16_t proxyType = 1;       // "Proxy Type"
    std::string proxyName;            // "Proxy Name"
    std::int16_t proxyPort = 8080;    // "Proxy Port"
    std::int32_t graterOn = 0;        // "Grater On"
    std::int32_t graterSize = 250;    // "Grater Size"
    std::int32_t graterType = 1;      // "Grater Type"
    std::int32_t smallerOn = 0;       // "Smaller On"
    std::int32_t smallerSize = 1;     // "Smaller Size"
    std::int32_t smallerType = 0;     // "Smaller Type"
};

// Every option from the settings key, a missing one as its default.
BarSettings ReadBarSettings();

// The put operations' writes; a failed write is not reported. A 16-bit value is stored
// sign-extended, so port 40000 as the control holds it (-25536) is stored as 4294941760.
void StoreShortSetting(std::string_view valueName, std::int16_t value);
void StoreLongSetting(std::string_view valueName, std::int32_t value);
void StoreTextSetting(std::string_view valueName, std::string_view text);

}  // namespace harvexa
