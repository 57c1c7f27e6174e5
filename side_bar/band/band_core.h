#pragma once

// What the band answers the browser, without a window: the band information, the bar
// page's context menu, where a navigation of the bar page goes and where a status text
// appears. The browser's side (the extension) owns the windows and acts on the answers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

namespace harvexa::side_bar {

// Mask bits of the band information, as the browser asks for them.
inline constexpr std::uint32_t kBandInfoMinSize = 0x01;
inline constexpr std::uint32_t kBandInfoMaxSize = 0x02;
inline constexpr std::uint32_t kBandInfoIntegral = 0x04;
inline constexpr std::uint32_t kBandInfoActual = 0x08;
inline constexpr std::uint32_t kBandInfoTitle = 0x10;
inline constexpr std::uint32_t kBandInfoModeFlags = 0x20;
inline constexpr std::uint32_t kBandInfoBackgroundColour = 0x40;
inline constexpr std::uint32_t kBandModeVariableHeight = 0x08;

inline constexpr std::uint32_t kMenuDefaultOnly = 0x01;
inline constexpr std::uint32_t kCommandVerb = 0;
inline constexpr std::uint32_t kCommandHelpText = 1;
inline constexpr std::uint32_t kCommandValidate = 2;
// Open in a new window, without a history entry.
inline constexpr std::int32_t kOpenInNewWindowNoHistory = 3;

inline constexpr const char* kBandTitle = "Download Harvexa Bar";
inline constexpr const char* kKeptInBarMarker = "#_mysearch";

struct Size {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Only the fields the mask asked for are set; `mask` is the mask as answered.
struct BandInfo {
    std::uint32_t mask = 0;
    std::optional<Size> min_size, max_size, integral, actual;
    std::optional<std::string> title;
    std::optional<std::uint32_t> mode_flags;
};

struct MenuItem {
    std::int32_t position;
    std::int32_t id;
    std::string text;
};

// What a context-menu command asks of the bar's own view.
struct BarAction {
    enum class Kind { None, Refresh, Navigate } kind = Kind::None;
    std::string url;
    std::int32_t flags = 0;
};

// A navigation the main view is to make instead of the bar.
struct MainNavigation {
    std::string url;
    std::int32_t flags = 0;
    std::string target;
    std::string headers;
};

struct NavigationDecision {
    bool cancel = false;  // the bar does not navigate
    bool disconnect_anchors = false;
    std::optional<MainNavigation> main;
};

class BandCore {
public:
    BandCore(std::string bar_page_url) : bar_page_url_(std::move(bar_page_url)) {}

    const std::string& BarPageUrl() const { return bar_page_url_; }

    // The browser window that holds the band (0: none found), where status texts and
    // clicked links go.
    void SetHostBrowser(std::int32_t window) { host_browser_ = window; }
    std::int32_t HostBrowser() const { return host_browser_; }

    BandInfo GetBandInfo(std::uint32_t band_id, std::uint32_t view_mode, std::uint32_t mask);
    std::uint32_t BandId() const { return band_id_; }
    std::uint32_t ViewMode() const { return view_mode_; }

    // The items added (their count is the answer).
    std::vector<MenuItem> QueryContextMenu(std::int32_t index, std::int32_t first_id, std::uint32_t flags) const;
    com::HRESULT GetCommandString(std::int32_t offset, std::uint32_t request, std::string& text) const;
    // `location` is the bar page's address now ("" when it cannot be read).
    com::HRESULT InvokeCommand(std::int32_t offset, const std::string& location, BarAction& action) const;

    // A click on an anchor of any bar page of this process.
    static void AnchorClicked();
    static bool ClickPending();
    void NavigateComplete() { anchors_connected_ = true; }
    bool AnchorsConnected() const { return anchors_connected_; }
    NavigationDecision BeforeNavigate(const MainNavigation& navigation);

private:
    std::string bar_page_url_;
    std::int32_t host_browser_ = 0;
    std::uint32_t band_id_ = 0;
    std::uint32_t view_mode_ = 0;
    bool anchors_connected_ = false;
};

// "file://" and the folder of the module file `module_path` and the bar page's name.
std::string BarPageUrlFor(const std::string& module_path);

}  // namespace harvexa::side_bar
