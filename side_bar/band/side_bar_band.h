#pragma once

// SideBarBand: the band's answers as script members, so the browser's side (the extension,
// through HarvexaHost) asks the band as Internet Explorer would. The members and their
// DISPIDs are in docs/side-bar.md; structured answers are JSON texts.

#include "platform/com/dispatch_table.h"
#include "side_bar/band/band_core.h"

namespace harvexa::side_bar {

class SideBarBand final : public com::DispatchObject<SideBarBand> {
public:
    SideBarBand();

    BandCore core;
};

}  // namespace harvexa::side_bar
