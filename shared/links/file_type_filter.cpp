/*
 * Tests a URL's file name against a list of wildcard entries. The list is read and normalised for
 * each call, then tried entry by entry until one matches. Both sides are lower-cased first, which
 * makes the test ignore ASCII case.
 */
#include "shared/links/file_type_filter.h"

#include <string>

#include "shared/text/ascii_text.h"
#include "shared/links/wildcard_match.h"
#include "shared/settings/registry_key.h"
#include "shared/settings/settings_names.h"

namespace harvexa {
namespace {

bool MatchesEntry(std::string_view name, std::string_view entry) {
    entry = ascii::TrimLeadingWhiteSpace(entry);
    // A list ending in `;`, as the built-in ones do, leaves an empty last entry, which must match
    // nothing.
    if (entry.empty()) return false;
    if (entry.find('.') == std::string_view::npos) return WildcardMatch("*." + std::string(entry), name);
    return WildcardMatch(entry, name);
}

std::string ReadFilterList(FilterModule module) {
    const std::string stored = RegistryKey(reg::Root::CurrentUser, settings::kSettingsKeyPath)
                                   .ReadString(settings::kFilter, DefaultFilter(module));
    std::string list;
    list.reserve(stored.size());
    // Line breaks are dropped, not treated as separators: "zip;\r\nexe" becomes "zip;exe", but
    // "zip\nexe" becomes "zipexe".
    for (char c : stored) {
        if (c != '\r' && c != '\n') list += ascii::ToLower(c);
    }
    return list;
}

}  // namespace

std::string_view DefaultFilter(FilterModule module) {
    return module == FilterModule::BrowserModule ? kBrowserModuleDefaultFilter : kMainProgramDefaultFilter;
}

bool MatchFilterList(std::string_view name, std::string_view list) {
    for (std::size_t semicolon; (semicolon = list.find(';')) != std::string_view::npos;) {
        if (MatchesEntry(name, list.substr(0, semicolon))) return true;
        list.remove_prefix(semicolon + 1);
    }
    // What follows the last `;`, or the whole list when it has none.
    return MatchesEntry(name, list);
}

bool MatchesFileTypeFilter(std::string_view url, FilterModule module) {
    const std::size_t slash = url.rfind('/');
    if (slash == std::string_view::npos || slash == 0) return false;
    return MatchFilterList(ascii::ToLower(url.substr(slash + 1)), ReadFilterList(module));
}

}  // namespace harvexa
