#pragma once

// Identifiers chosen once and never changed: registration writes them, the browser host
// resolves them, the main program asks the browser for the bar by the band's CLSID.
// Changing one orphans every existing registration.

#include "platform/com/guid.h"

namespace harvexa::ids {

inline constexpr com::CLSID kKorvoDownClsid = com::MakeGuid("{55581725-7FB7-4AFB-B7CD-F04F011BBD91}");
inline constexpr com::CLSID kKorvoBarClsid = com::MakeGuid("{F36A0858-E210-4338-8A28-00DA29DA08E8}");
inline constexpr com::CLSID kSideBarBandClsid = com::MakeGuid("{67B976A5-FE41-4E57-8A28-A5AF98843759}");
inline constexpr com::GUID kKdownLibTypeLibrary = com::MakeGuid("{B431EED8-A06A-4E32-B3F4-3500188D6515}");
inline constexpr com::GUID kDownloadButtonGuid = com::MakeGuid("{F19245CF-5ADE-49A6-BC15-76E1A81F0A4A}");
inline constexpr com::GUID kBarButtonGuid = com::MakeGuid("{BB4BE8DC-AEA0-4C9B-9D27-6E864F6CC1C8}");

static_assert(kKorvoDownClsid != kKorvoBarClsid && kKorvoDownClsid != kSideBarBandClsid &&
              kKorvoBarClsid != kSideBarBandClsid && kDownloadButtonGuid != kBarButtonGuid);

inline constexpr const char* kKorvoDownProgId = "KDown.KorvoDown";
inline constexpr const char* kKorvoDownVersionedProgId = "KDown.KorvoDown.1";
inline constexpr const char* kKorvoBarProgId = "KDown.KorvoBar";
inline constexpr const char* kKorvoBarVersionedProgId = "KDown.KorvoBar.1";

}  // namespace harvexa::ids
