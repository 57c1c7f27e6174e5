/*
 * Exposes BandCore to scripts through a dispatch table: a handler unpacks its typed arguments,
 * calls the core and packs the answer into a Variant, with structures as JSON text. The core keeps
 * the state between calls, so their order matters. SetSite must come first for StatusTextChange
 * and BeforeNavigate2 to name a window, Click must precede the BeforeNavigate2 it explains, and
 * NavigateComplete2 marks the page's anchors as connected.
 */
#include "side_bar/band/side_bar_band.h"

#include <nlohmann/json.hpp>

#include "platform/shell/known_folders.h"

namespace harvexa::side_bar {
namespace {

using com::Arguments;
using com::DispatchMember;
using com::HRESULT;
using com::MemberKind;
using com::Variant;
using com::VarType;

// Variant longs are signed; the cast keeps the bits, so a mask of -1 becomes 0xFFFFFFFF, every bit
// set.
std::uint32_t Unsigned(const Variant& value) { return static_cast<std::uint32_t>(value.long_value()); }

nlohmann::json SizeJson(const Size& size) { return {{"x", size.x}, {"y", size.y}}; }

// Fields that weren't asked for are left out rather than written as null: a mask of 0x11 gives
// just "mask", "minSize" and "title".
std::string BandInfoText(const BandInfo& info) {
    nlohmann::json answer = {{"mask", info.mask}};
    if (info.min_size) answer["minSize"] = SizeJson(*info.min_size);
    if (info.max_size) answer["maxSize"] = SizeJson(*info.max_size);
    if (info.integral) answer["integral"] = SizeJson(*info.integral);
    if (info.actual) answer["actual"] = SizeJson(*info.actual);
    if (info.title) answer["title"] = *info.title;
    if (info.mode_flags) answer["modeFlags"] = *info.mode_flags;
    return answer.dump();
}

// "url" and "flags" come only with "navigate"; None leaves the switch and reaches the last line.
std::string ActionText(const BarAction& action) {
    switch (action.kind) {
        case BarAction::Kind::Refresh:
            return nlohmann::json{{"action", "refresh"}}.dump();
        case BarAction::Kind::Navigate:
            return nlohmann::json{{"action", "navigate"}, {"url", action.url}, {"flags", action.flags}}.dump();
        case BarAction::Kind::None:
            break;
    }
    return nlohmann::json{{"action", "none"}}.dump();
}

// The window is passed in because the decision holds none. "main" appears only when the core hands
// the link to the main view, and then "cancel" is true.
std::string DecisionText(const NavigationDecision& decision, std::int32_t window) {
    nlohmann::json answer = {{"cancel", decision.cancel}, {"disconnectAnchors", decision.disconnect_anchors}};
    if (decision.main) {
        answer["main"] = {{"window", window},
                          {"url", decision.main->url},
                          {"flags", decision.main->flags},
                          {"target", decision.main->target},
                          {"headers", decision.main->headers}};
    }
    return answer.dump();
}

constexpr DispatchMember<SideBarBand> kBandMembers[] = {
    {"BarPageUrl", 1, MemberKind::PropertyGet, {},
     [](SideBarBand& self, Arguments, Variant& result) -> HRESULT {
         result = self.core.BarPageUrl();
         return com::S_OK;
     }},
    {"SetSite", 2, MemberKind::Method, {VarType::Long},
     [](SideBarBand& self, Arguments args, Variant&) -> HRESULT {
         self.core.SetHostBrowser(args[0].long_value());
         return com::S_OK;
     }},
    {"GetBandInfo", 3, MemberKind::Method, {VarType::Long, VarType::Long, VarType::Long},
     [](SideBarBand& self, Arguments args, Variant& result) -> HRESULT {
         // This query also stores the band id and view mode, so BandId and ViewMode read 0 until
         // it has been made.
         result = BandInfoText(self.core.GetBandInfo(Unsigned(args[0]), Unsigned(args[1]), Unsigned(args[2])));
         return com::S_OK;
     }},
    {"BandId", 4, MemberKind::PropertyGet, {},
     [](SideBarBand& self, Arguments, Variant& result) -> HRESULT {
         result = static_cast<std::int32_t>(self.core.BandId());
         return com::S_OK;
     }},
    {"ViewMode", 5, MemberKind::PropertyGet, {},
     [](SideBarBand& self, Arguments, Variant& result) -> HRESULT {
         result = static_cast<std::int32_t>(self.core.ViewMode());
         return com::S_OK;
     }},
    // The answer's HRESULT is the count of ids used, as the browser expects it.
    {"QueryContextMenu", 6, MemberKind::Method, {VarType::Long, VarType::Long, VarType::Long, VarType::Long},
     [](SideBarBand& self, Arguments args, Variant& result) -> HRESULT {
         const std::vector<MenuItem> items =
             self.core.QueryContextMenu(args[0].long_value(), args[1].long_value(), Unsigned(args[3]));
         nlohmann::json list = nlohmann::json::array();
         for (const MenuItem& item : items) list.push_back({{"position", item.position}, {"id", item.id}, {"text", item.text}});
         result = list.dump();
         // Two items give 2, a positive and so successful HRESULT; with kMenuDefaultOnly the text
         // is "[]" and the code 0, which is S_OK.
         return static_cast<HRESULT>(items.size());
     }},
    {"GetCommandString", 7, MemberKind::Method, {VarType::Long, VarType::Long},
     [](SideBarBand& self, Arguments args, Variant& result) -> HRESULT {
         std::string text;
         const HRESULT hr = self.core.GetCommandString(args[0].long_value(), Unsigned(args[1]), text);
         // Set on failure too: an unknown offset gives an empty string along with E_INVALIDARG.
         result = text;
         return hr;
     }},
    {"InvokeCommand", 8, MemberKind::Method, {VarType::Long, VarType::String},
     [](SideBarBand& self, Arguments args, Variant& result) -> HRESULT {
         BarAction action;
         const HRESULT hr = self.core.InvokeCommand(args[0].long_value(), args[1].string_value(), action);
         result = ActionText(action);
         return hr;
     }},
    {"StatusTextChange", 102, MemberKind::Method, {VarType::String},
     [](SideBarBand& self, Arguments args, Variant& result) -> HRESULT {
         // Without a host window there is nowhere to show the text, so the result is left unset
         // and the call still succeeds.
         if (self.core.HostBrowser() != 0) {
             result = nlohmann::json{{"window", self.core.HostBrowser()}, {"text", args[0].string_value()}}.dump();
         }
         return com::S_OK;
     }},
    {"Click", -600, MemberKind::Method, {},
     [](SideBarBand&, Arguments, Variant&) -> HRESULT {
         // No instance is involved: a click reported to one band can be used up by another band's
         // BeforeNavigate2.
         BandCore::AnchorClicked();
         return com::S_OK;
     }},
    // The page's anchors, for a link clicked: address, flags, target frame, headers (an
    // anchor's navigation carries no post data).
    {"BeforeNavigate2", 250, MemberKind::Method, {VarType::String, VarType::Long, VarType::String, VarType::String},
     [](SideBarBand& self, Arguments args, Variant& result) -> HRESULT {
         // The fields are filled by position (url, flags, target, headers), so swapping two of the
         // strings would still compile.
         const NavigationDecision decision = self.core.BeforeNavigate(
             {args[0].string_value(), args[1].long_value(), args[2].string_value(), args[3].string_value()});
         result = DecisionText(decision, self.core.HostBrowser());
         return com::S_OK;
     }},
    {"NavigateComplete2", 252, MemberKind::Method, {},
     [](SideBarBand& self, Arguments, Variant&) -> HRESULT {
         self.core.NavigateComplete();
         return com::S_OK;
     }},
};
// A malformed table stops the build here instead of failing at a script's call.
static_assert(com::IsWellFormedMemberTable<SideBarBand>(kBandMembers));

std::string ThisModulePath() {
    // The address of an object inside this module stands for the module, so the path is that of
    // the loaded library and not of the process.
    static const int anchor = 0;
    return ModulePath(&anchor);
}

}  // namespace

SideBarBand::SideBarBand() : DispatchObject(kBandMembers), core(BarPageUrlFor(ThisModulePath())) {}

}  // namespace harvexa::side_bar
