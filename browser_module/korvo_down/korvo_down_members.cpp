/*
 * Binds the names and DISPIDs that page scripts use to the C++ methods of KorvoDown. Each row of
 * one constant table gives a name, an id, a member kind, the argument types and a captureless
 * lambda that unpacks the arguments, calls the object and fills in the result. Methods that return
 * an HRESULT pass it straight to the caller, while for void methods and property reads the lambda
 * supplies S_OK itself. The plain number settings skip the object and go directly to SettingsKey.
 * The table is checked at compile time and handed out as a span.
 */
#include "browser_module/korvo_down/korvo_down_members.h"

#include "browser_module/korvo_down/korvo_down.h"
#include "shared/settings/settings_key.h"

namespace harvexa::browser {

namespace {

using com::Arguments;
using com::DispatchMember;
using com::HRESULT;
using com::MemberKind;
using com::S_OK;
using com::VarType;
using com::Variant;

using Member = DispatchMember<KorvoDown>;

// A number setting: read afresh on every get with its default, written on every put; the
// stored 32 bits are the long's bits.
template <const char* const* kName, std::uint32_t kDefault>
constexpr Member NumberGet(std::string_view member, com::DISPID id) {
    // The lambda captures nothing because the setting's name and default are template arguments.
    // kName is the address of the name variable, since a string literal cannot be a template
    // argument, hence the *kName when it is used. The object parameter stays unnamed because a
    // number setting keeps no copy in KorvoDown.
    return {member, id, MemberKind::PropertyGet, {}, [](KorvoDown&, Arguments, Variant& result) -> HRESULT {
                // The cast keeps the bit pattern: a stored 0xFFFFFFFF reaches the script as -1,
                // and 1 stays 1.
                result = static_cast<std::int32_t>(SettingsKey().ReadDword(*kName, kDefault));
                return S_OK;
            }};
}

// The put half of a number setting. It must be given the same settings name, member name and
// DISPID as its NumberGet row, or a script would read back something other than what it wrote. It
// takes no default, because a default matters only when reading.
template <const char* const* kName>
constexpr Member NumberPut(std::string_view member, com::DISPID id) {
    return {member, id, MemberKind::PropertyPut, {VarType::Long}, [](KorvoDown&, Arguments args, Variant&) -> HRESULT {
                // The reverse of the cast in NumberGet: a script's -1 is stored as 0xFFFFFFFF and
                // reads back as -1.
                SettingsKey().WriteDword(*kName, static_cast<std::uint32_t>(args[0].long_value()));
                return S_OK;
            }};
}


// A property that can be both read and written takes two rows with the same name and DISPID, told
// apart by the member kind. The ids are written out and do not follow from a row's position; 14
// and 17 are not in use. Callers may hold on to a DISPID instead of a name, so an existing member
// must keep its number when rows are moved or added. A lambda reads args[0] only where its row
// declares one argument type.
constexpr Member kMembers[] = {
    {"AddURL", 1, MemberKind::Method, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT {
         // AddURL returns nothing, so the lambda reports S_OK. The same holds for the other void
         // methods in the table.
         self.AddURL(args[0].string_value());
         return S_OK;
     }},
    {"ClearList", 2, MemberKind::Method, {},
     [](KorvoDown& self, Arguments, Variant&) -> HRESULT {
         self.ClearList();
         return S_OK;
     }},
    {"DisplayList", 3, MemberKind::Method, {},
     [](KorvoDown& self, Arguments, Variant&) -> HRESULT { return self.DisplayList(); }},
    {"CreateSubFolder", 4, MemberKind::Method, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT { return self.CreateSubFolder(args[0].string_value()); }},
    {"SubFolder", 5, MemberKind::PropertyGet, {},
     [](KorvoDown& self, Arguments, Variant& result) -> HRESULT {
         // Returns the sub_folder_ field as it stands. The CreateSubFolder row leaves its result
         // Variant alone and reports only an HRESULT, so a name can reach the script only through
         // this property.
         result = self.SubFolder();
         return S_OK;
     }},
    {"RemoveFolder", 6, MemberKind::Method, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT { return self.RemoveFolder(args[0].string_value()); }},
    {"SetFolder", 7, MemberKind::Method, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT {
         self.SetFolder(args[0].string_value());
         return S_OK;
     }},
    {"KDownPath", 8, MemberKind::PropertyGet, {},
     [](KorvoDown& self, Arguments, Variant& result) -> HRESULT {
         result = self.KDownPath();
         return S_OK;
     }},
    {"Filter", 9, MemberKind::PropertyGet, {},
     [](KorvoDown& self, Arguments, Variant& result) -> HRESULT {
         // Filter is text and goes through the object's own methods, unlike FilterON, which is a
         // number setting and uses the templates.
         result = self.Filter();
         return S_OK;
     }},
    {"Filter", 9, MemberKind::PropertyPut, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT {
         self.PutFilter(args[0].string_value());
         return S_OK;
     }},
    NumberGet<&settings::kStatusOn, settings::kDefaultStatusOn>("StatusON", 10),
    NumberPut<&settings::kStatusOn>("StatusON", 10),
    NumberGet<&settings::kOptionsOn, settings::kDefaultOptionsOn>("OptionsON", 11),
    NumberPut<&settings::kOptionsOn>("OptionsON", 11),
    NumberGet<&settings::kFilterOn, settings::kDefaultFilterOn>("FilterON", 12),
    NumberPut<&settings::kFilterOn>("FilterON", 12),
    {"OpenLastFolder", 13, MemberKind::Method, {},
     [](KorvoDown& self, Arguments, Variant&) -> HRESULT { return self.OpenLastFolder(); }},
    {"LogPath", 15, MemberKind::PropertyGet, {},
     [](KorvoDown& self, Arguments, Variant& result) -> HRESULT {
         // Comes from the object's log_path_ field, so reading it does not touch the settings.
         result = self.LogPath();
         return S_OK;
     }},
    NumberGet<&settings::kSfnaOn, settings::kDefaultSfnaOn>("SfnaON", 16),
    NumberPut<&settings::kSfnaOn>("SfnaON", 16),
    {"ClearLog", 18, MemberKind::Method, {},
     [](KorvoDown& self, Arguments, Variant&) -> HRESULT {
         self.ClearLog();
         return S_OK;
     }},
    {"Navigate", 19, MemberKind::Method, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT { return self.Navigate(args[0].string_value()); }},
    {"DisplayAboutBox", 20, MemberKind::Method, {},
     [](KorvoDown& self, Arguments, Variant&) -> HRESULT { return self.DisplayAboutBox(); }},
    {"SetReferer", 21, MemberKind::Method, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT {
         // The object holds a single referer, so a second call replaces the first. SetBaseURL
         // works the same way with its own field.
         self.SetReferer(args[0].string_value());
         return S_OK;
     }},
    {"AddHTMLPlain", 22, MemberKind::Method, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT {
         self.AddHTMLPlain(args[0].string_value());
         return S_OK;
     }},
    {"SetBaseURL", 23, MemberKind::Method, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT {
         self.SetBaseURL(args[0].string_value());
         return S_OK;
     }},
    {"ImportURLs", 24, MemberKind::Method, {},
     [](KorvoDown& self, Arguments, Variant&) -> HRESULT { return self.ImportURLs(); }},
    {"sWavePath", 25, MemberKind::PropertyGet, {},
     [](KorvoDown& self, Arguments, Variant& result) -> HRESULT {
         result = self.WavePath();
         return S_OK;
     }},
    {"sWavePath", 25, MemberKind::PropertyPut, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT {
         self.PutWavePath(args[0].string_value());
         return S_OK;
     }},
    NumberGet<&settings::kPopNotOn, settings::kDefaultPopNotOn>("PopNotifyON", 26),
    NumberPut<&settings::kPopNotOn>("PopNotifyON", 26),
    NumberGet<&settings::kWavNotOn, settings::kDefaultWavNotOn>("WavNotOn", 27),
    NumberPut<&settings::kWavNotOn>("WavNotOn", 27),
    {"BrowseWavePath", 28, MemberKind::PropertyGet, {},
     [](KorvoDown& self, Arguments, Variant& result) -> HRESULT {
         // Registered as a property get although it runs a non-const method: each time a script
         // reads the property, BrowseWavePath is run again.
         result = self.BrowseWavePath();
         return S_OK;
     }},
    {"PlayWave", 29, MemberKind::Method, {VarType::String},
     [](KorvoDown& self, Arguments args, Variant&) -> HRESULT {
         self.PlayWave(args[0].string_value());
         return S_OK;
     }},
    {"StopWave", 30, MemberKind::Method, {},
     [](KorvoDown& self, Arguments, Variant&) -> HRESULT {
         self.StopWave();
         return S_OK;
     }},
    {"bPlayingWave", 31, MemberKind::PropertyGet, {},
     [](KorvoDown& self, Arguments, Variant& result) -> HRESULT {
         // The method gives a 32-bit 1 or 0, not a bool, so a script receives a number that it can
         // compare with 1.
         result = self.PlayingWave();
         return S_OK;
     }},
    NumberGet<&settings::kAddPrefix, settings::kDefaultAddPrefix>("AddPrefix", 32),
    NumberPut<&settings::kAddPrefix>("AddPrefix", 32),
    NumberGet<&settings::kAlwaysUsePrefix, settings::kDefaultAlwaysUsePrefix>("alwaysUsePrefix", 33),
    NumberPut<&settings::kAlwaysUsePrefix>("alwaysUsePrefix", 33),
    {"TellAFriend", 34, MemberKind::Method, {},
     [](KorvoDown& self, Arguments, Variant&) -> HRESULT {
         self.TellAFriend();
         return S_OK;
     }},
};
// Works because the table and its check are constexpr. A table that fails the check stops the
// build instead of failing in a script call.
static_assert(com::IsWellFormedMemberTable<KorvoDown>(kMembers));

}  // namespace

// The span refers to the constant table, which lives as long as the module stays loaded, so a
// caller may keep it but must not use it after unloading.
std::span<const DispatchMember<KorvoDown>> KorvoDownMembers() { return kMembers; }

}  // namespace harvexa::browser
