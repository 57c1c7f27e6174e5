/*
 * Maps the names and DISPIDs that scripts use to handlers on KorvoBar. Property handlers copy a
 * value between a Variant and the display, the options or the flags, while method handlers forward
 * to the control, which keeps the rules about the channel. A property that can be changed has two
 * rows with the same name and DISPID, one for get and one for put. The templates bind the field or
 * method at compile time, so the table is a constant. KorvoBarMembers gives it to the
 * DispatchObject constructor.
 */
#include "browser_module/korvo_bar/korvo_bar.h"
#include "shared/settings/settings_names.h"

namespace harvexa {
namespace {

using com::Arguments;
using com::DispatchMember;
using com::HRESULT;
using com::MemberKind;
using com::S_OK;
using com::Variant;
using com::VarType;
namespace id = korvo_bar_dispid;

using Member = DispatchMember<KorvoBar>;

// The handlers below are lambdas held by variable templates: the address of a function
// template's instance is not a constant under GCC's UBSan, which the table's check needs.
template <std::string CBarDisplay::Texts::*Text>
constexpr auto GetText = [](KorvoBar& self, Arguments, Variant& result) -> HRESULT {
    // Display returns a copy made under the lock, so no watcher can change the text while it is
    // assigned.
    result = self.Display().*Text;
    return S_OK;
};

// Options are read without a lock: the watchers do not touch them, and script calls run on the
// control's own thread.
template <std::int16_t BarSettings::*Option>
constexpr auto GetShort = [](KorvoBar& self, Arguments, Variant& result) -> HRESULT {
    result = self.Options().*Option;
    return S_OK;
};

// ValueName is the address of the settings constant, because a string literal cannot be a template
// argument while the address of a static object can.
template <std::int16_t BarSettings::*Option, const char* const* ValueName>
constexpr auto PutShort = [](KorvoBar& self, Arguments args, Variant&) -> HRESULT {
    // A row using this handler must declare one Short, since args[0] is taken as such without a
    // check here. Port 40000 is above a Short's 32767 and is held as -25536.
    self.PutShortOption(Option, *ValueName, args[0].short_value());
    return S_OK;
};

template <std::int32_t BarSettings::*Option>
constexpr auto GetLong = [](KorvoBar& self, Arguments, Variant& result) -> HRESULT {
    result = self.Options().*Option;
    return S_OK;
};

template <std::int32_t BarSettings::*Option, const char* const* ValueName>
constexpr auto PutLong = [](KorvoBar& self, Arguments args, Variant&) -> HRESULT {
    self.PutLongOption(Option, *ValueName, args[0].long_value());
    return S_OK;
};

// For commands without a result: the page gets S_OK even when the channel is closed and nothing
// was sent. PauseDownload and AttachChannel have an outcome to report, so their rows use lambdas
// of their own.
template <void (KorvoBar::*Command)()>
constexpr auto RunCommand = [](KorvoBar& self, Arguments, Variant&) -> HRESULT {
    (self.*Command)();
    return S_OK;
};

// The flag is an atomic that a watcher may set at any moment. Reading does not clear it; it stays
// until a value is put.
template <std::int32_t (KorvoBar::*Flag)() const>
constexpr auto GetFlag = [](KorvoBar& self, Arguments, Variant& result) -> HRESULT {
    result = (self.*Flag)();
    return S_OK;
};

// Putting 0 into DownloadError matters to the error watcher, which passes a job's signal on to
// other bars only while the flag is 0.
template <void (KorvoBar::*SetFlag)(std::int32_t)>
constexpr auto PutFlag = [](KorvoBar& self, Arguments args, Variant&) -> HRESULT {
    (self.*SetFlag)(args[0].long_value());
    return S_OK;
};

using T = CBarDisplay::Texts;
using S = BarSettings;
namespace s = settings;
constexpr auto kGet = MemberKind::PropertyGet;
constexpr auto kPut = MemberKind::PropertyPut;
constexpr auto kMethod = MemberKind::Method;

// The script names differ from the C++ fields in places: IEMsg reads current, CustomMsg reads
// status, and DownloadMethod is stored under kDownloadType. The braces list the argument types and
// are empty for a member that takes none.
constexpr Member kMembers[] = {
    {"HeadlineMsg", id::kHeadlineMsg, kGet, {}, GetText<&T::headline>},
    {"IEMsg", id::kIEMsg, kGet, {}, GetText<&T::current>},
    {"CustomMsg", id::kCustomMsg, kGet, {}, GetText<&T::status>},
    {"PercDone", id::kPercDone, kGet, {}, GetText<&T::percent>},
    {"AbortDownload", id::kAbortDownload, kMethod, {}, RunCommand<&KorvoBar::AbortDownload>},
    {"ProxyType", id::kProxyType, kGet, {}, GetShort<&S::proxyType>},
    {"ProxyType", id::kProxyType, kPut, {VarType::Short}, PutShort<&S::proxyType, &s::kProxyType>},
    {"DownloadMethod", id::kDownloadMethod, kGet, {}, GetShort<&S::downloadMethod>},
    {"DownloadMethod", id::kDownloadMethod, kPut, {VarType::Short}, PutShort<&S::downloadMethod, &s::kDownloadType>},
    {"ProxyName", id::kProxyName, kGet, {},
     [](KorvoBar& self, Arguments, Variant& result) {
         result = self.Options().proxyName;
         return S_OK;
     }},
    {"ProxyName", id::kProxyName, kPut, {VarType::String},
     [](KorvoBar& self, Arguments args, Variant&) {
         // Has its own path because PutShortOption and PutLongOption accept pointers to numeric
         // fields only.
         self.PutProxyName(args[0].string_value());
         return S_OK;
     }},
    {"ProxyPort", id::kProxyPort, kGet, {}, GetShort<&S::proxyPort>},
    {"ProxyPort", id::kProxyPort, kPut, {VarType::Short}, PutShort<&S::proxyPort, &s::kProxyPort>},
    {"SkipCurrent", id::kSkipCurrent, kMethod, {}, RunCommand<&KorvoBar::SkipCurrent>},
    {"DownloadError", id::kDownloadError, kGet, {}, GetFlag<&KorvoBar::DownloadError>},
    {"DownloadError", id::kDownloadError, kPut, {VarType::Long}, PutFlag<&KorvoBar::SetDownloadError>},
    {"PauseDownload", id::kPauseDownload, kMethod, {},
     [](KorvoBar& self, Arguments, Variant&) { return self.PauseDownload(); }},
    {"PauseON", id::kPauseON, kGet, {},
     [](KorvoBar& self, Arguments, Variant& result) {
         // This get takes its own snapshot, so PauseON and BarPosition read one after the other
         // may come from different reports.
         result = self.Display().pauseOn;
         return S_OK;
     }},
    {"SFAction", id::kSFAction, kGet, {}, GetShort<&S::sfAction>},
    {"SFAction", id::kSFAction, kPut, {VarType::Short}, PutShort<&S::sfAction, &s::kSfAction>},
    {"ExportLinks", id::kExportLinks, kMethod, {}, RunCommand<&KorvoBar::ExportLinks>},
    {"WavePathChanged", id::kWavePathChanged, kGet, {}, GetFlag<&KorvoBar::WavePathChanged>},
    {"WavePathChanged", id::kWavePathChanged, kPut, {VarType::Long}, PutFlag<&KorvoBar::SetWavePathChanged>},
    {"graterOn", id::kGraterOn, kGet, {}, GetLong<&S::graterOn>},
    {"graterOn", id::kGraterOn, kPut, {VarType::Long}, PutLong<&S::graterOn, &s::kGraterOn>},
    {"graterSize", id::kGraterSize, kGet, {}, GetLong<&S::graterSize>},
    {"graterSize", id::kGraterSize, kPut, {VarType::Long}, PutLong<&S::graterSize, &s::kGraterSize>},
    {"graterType", id::kGraterType, kGet, {}, GetLong<&S::graterType>},
    {"graterType", id::kGraterType, kPut, {VarType::Long}, PutLong<&S::graterType, &s::kGraterType>},
    {"smallerOn", id::kSmallerOn, kGet, {}, GetLong<&S::smallerOn>},
    {"smallerOn", id::kSmallerOn, kPut, {VarType::Long}, PutLong<&S::smallerOn, &s::kSmallerOn>},
    {"smallerSize", id::kSmallerSize, kGet, {}, GetLong<&S::smallerSize>},
    {"smallerSize", id::kSmallerSize, kPut, {VarType::Long}, PutLong<&S::smallerSize, &s::kSmallerSize>},
    {"smallerType", id::kSmallerType, kGet, {}, GetLong<&S::smallerType>},
    {"smallerType", id::kSmallerType, kPut, {VarType::Long}, PutLong<&S::smallerType, &s::kSmallerType>},
    {"ShowProgressWindow", id::kShowProgressWindow, kMethod, {}, RunCommand<&KorvoBar::ShowProgressWindow>},
    {"AttachChannel", id::kAttachChannel, kMethod, {},
     [](KorvoBar& self, Arguments, Variant&) { return self.AttachChannel() ? S_OK : com::S_FALSE; }},
    {"DetachChannel", id::kDetachChannel, kMethod, {}, RunCommand<&KorvoBar::DetachChannel>},
    {"BarPosition", id::kBarPosition, kGet, {},
     [](KorvoBar& self, Arguments, Variant& result) {
         result = static_cast<std::int32_t>(self.Display().barPosition);
         return S_OK;
     }},
};
// Checked during compilation, so a malformed table stops the build instead of showing up in a
// script call.
static_assert(com::IsWellFormedMemberTable<KorvoBar>(kMembers));

}  // namespace

// The span points at an array with static storage, so it stays valid while the module is loaded.
std::span<const com::DispatchMember<KorvoBar>> KorvoBarMembers() { return kMembers; }

}  // namespace harvexa
