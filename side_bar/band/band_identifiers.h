#pragma once

// The band's fixed identifiers and the browser module's entries its unregistration removes.
// The module links nothing of the browser module, so it names them itself; a test holds
// them equal to the browser module's.

#include "platform/com/guid.h"

namespace harvexa::side_bar {

inline constexpr com::CLSID kBandClsid = com::MakeGuid("{67B976A5-FE41-4E57-8A28-A5AF98843759}");
inline constexpr com::GUID kBarButtonGuid = com::MakeGuid("{BB4BE8DC-AEA0-4C9B-9D27-6E864F6CC1C8}");
inline constexpr com::GUID kDownloadButtonGuid = com::MakeGuid("{F19245CF-5ADE-49A6-BC15-76E1A81F0A4A}");

inline constexpr const char* kBarPageFileName = "HarvexaBar.htm";
inline constexpr const char* kAllFilesMenuKey = "Software\\Microsoft\\Internet Explorer\\MenuExt\\Harvexa: Download All Files";

}  // namespace harvexa::side_bar
