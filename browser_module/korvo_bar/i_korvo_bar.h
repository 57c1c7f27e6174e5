#pragma once

#include "platform/com/dispatch.h"

namespace harvexa {

// The control's script interface. Scripts reach it by name or DISPID through IDispatch; it
// has no vtable members of its own here, since every caller goes through Invoke.
class IKorvoBar : public com::IDispatch {
public:
    static constexpr com::IID kIid = com::MakeGuid("{145FB526-F9A8-4200-8A2B-91380DBE4825}");
    using Base = com::IDispatch;

protected:
    ~IKorvoBar() = default;
};

// DISPIDs of the members, fixed by the bar pages that were written against them.
namespace korvo_bar_dispid {
inline constexpr com::DISPID kHeadlineMsg = 4;
inline constexpr com::DISPID kIEMsg = 5;
inline constexpr com::DISPID kCustomMsg = 6;
inline constexpr com::DISPID kPercDone = 7;
inline constexpr com::DISPID kAbortDownload = 8;
inline constexpr com::DISPID kProxyType = 9;
inline constexpr com::DISPID kDownloadMethod = 10;
inline constexpr com::DISPID kProxyName = 11;
inline constexpr com::DISPID kProxyPort = 12;
inline constexpr com::DISPID kSkipCurrent = 13;
inline constexpr com::DISPID kDownloadError = 14;
inline constexpr com::DISPID kPauseDownload = 15;
inline constexpr com::DISPID kPauseON = 16;
inline constexpr com::DISPID kSFAction = 17;
inline constexpr com::DISPID kExportLinks = 18;
inline constexpr com::DISPID kWavePathChanged = 19;
inline constexpr com::DISPID kGraterOn = 20;
inline constexpr com::DISPID kGraterSize = 21;
inline constexpr com::DISPID kGraterType = 22;
inline constexpr com::DISPID kSmallerOn = 23;
inline constexpr com::DISPID kSmallerSize = 24;
inline constexpr com::DISPID kSmallerType = 25;
inline constexpr com::DISPID kShowProgressWindow = 26;

// Ours: the control has no window of its own here, so its host says when the view appears
// and goes (the window's creation and destruction), and the page draws the control's
// progress bar from its position.
inline constexpr com::DISPID kAttachChannel = 100;
inline constexpr com::DISPID kDetachChannel = 101;
inline constexpr com::DISPID kBarPosition = 102;
}  // namespace korvo_bar_dispid

}  // namespace harvexa
