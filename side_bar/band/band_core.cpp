/*
 * Answers the browser's questions about the band from stored state and a small command table, and
 * returns decisions for the caller to carry out. A clicked link takes two steps: AnchorClicked
 * raises a process-wide flag, and the next BeforeNavigate, of whichever band, reads it to tell a
 * link from a script or refresh. Menu commands are addressed by their offset in the table, which
 * ties the three context-menu methods together.
 */
#include "side_bar/band/band_core.h"

#include <atomic>

#include "side_bar/band/band_identifiers.h"

namespace harvexa::side_bar {
namespace {

// Shared by every band of the process, as the browser shares one click among its bars.
std::atomic<bool> click_pending{false};

struct MenuCommand {
    const char* text;
    const char* verb;
    const char* help;
};

// The position here is the command offset, so cases 0 and 1 of InvokeCommand must follow this
// order.
constexpr MenuCommand kMenuCommands[] = {
    {"&Refresh", "Refresh", "Refreshes the search window"},
    {"&Open in Window", "Open in Window", "Open a new instance of the Internet Explorer window"},
};
constexpr std::int32_t kMenuCommandCount = static_cast<std::int32_t>(std::size(kMenuCommands));

}  // namespace

std::string BarPageUrlFor(const std::string& module_path) {
    // The folder is cut at the last slash, so "/opt/h/HarvexaBar.so" yields the page beside it in
    // /opt/h.
    const std::string folder = module_path.substr(0, module_path.rfind('/'));
    return "file://" + folder + "/" + kBarPageFileName;
}

BandInfo BandCore::GetBandInfo(std::uint32_t band_id, std::uint32_t view_mode, std::uint32_t mask) {
    band_id_ = band_id;
    view_mode_ = view_mode;
    BandInfo info;
    if (mask & kBandInfoMinSize) info.min_size = Size{10, 10};
    if (mask & kBandInfoMaxSize) info.max_size = Size{-1, -1};
    if (mask & kBandInfoIntegral) info.integral = Size{1, 1};
    if (mask & kBandInfoActual) info.actual = Size{0, 0};
    if (mask & kBandInfoTitle) info.title = kBandTitle;
    if (mask & kBandInfoModeFlags) info.mode_flags = kBandModeVariableHeight;
    // The browser's default background.
    info.mask = mask & ~kBandInfoBackgroundColour;
    return info;
}

std::vector<MenuItem> BandCore::QueryContextMenu(std::int32_t index, std::int32_t first_id, std::uint32_t flags) const {
    std::vector<MenuItem> items;
    if (flags & kMenuDefaultOnly) return items;
    for (std::int32_t offset = 0; offset < kMenuCommandCount; ++offset) {
        // With index 5 and first_id 100 the items get positions 5 and 6 and ids 100 and 101.
        items.push_back({index + offset, first_id + offset, kMenuCommands[offset].text});
    }
    return items;
}

com::HRESULT BandCore::GetCommandString(std::int32_t offset, std::uint32_t request, std::string& text) const {
    // The range is checked before the request, so a validate request with a good offset just
    // succeeds and leaves `text` untouched.
    if (offset < 0 || offset >= kMenuCommandCount) return com::E_INVALIDARG;
    switch (request) {
        case kCommandVerb:
            text = kMenuCommands[offset].verb;
            return com::S_OK;
        case kCommandHelpText:
            text = kMenuCommands[offset].help;
            return com::S_OK;
        case kCommandValidate:
            return com::S_OK;
        default:
            return com::E_INVALIDARG;
    }
}

com::HRESULT BandCore::InvokeCommand(std::int32_t offset, const std::string& location, BarAction& action) const {
    // Reset first, so an empty location or an unknown offset leaves the kind at None.
    action = BarAction();
    switch (offset) {
        case 0:
            action.kind = BarAction::Kind::Refresh;
            return com::S_OK;
        case 1:
            if (!location.empty()) action = {BarAction::Kind::Navigate, location, kOpenInNewWindowNoHistory};
            return com::S_OK;
        default:
            return com::E_INVALIDARG;
    }
}

void BandCore::AnchorClicked() { click_pending = true; }

bool BandCore::ClickPending() { return click_pending; }

NavigationDecision BandCore::BeforeNavigate(const MainNavigation& navigation) {
    NavigationDecision decision;
    if (!click_pending) {
        // A script or a refresh: the page is replaced, so are its anchors.
        decision.disconnect_anchors = anchors_connected_;
        anchors_connected_ = false;
        return decision;
    }
    // A link meant for the bar itself; the click stays pending, as its navigation goes on.
    if (navigation.url.find(kKeptInBarMarker) != std::string::npos) return decision;
    // Without the browser window there is no main view: the link opens in the bar.
    click_pending = false;
    // The click is used up by now, so a later scripted navigation isn't mistaken for a link.
    if (host_browser_ == 0) return decision;
    decision.cancel = true;
    decision.main = navigation;
    return decision;
}

}  // namespace harvexa::side_bar
