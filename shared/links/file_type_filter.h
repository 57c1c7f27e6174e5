#pragma once

#include <string_view>

namespace harvexa {

// Which module asks: each has its own built-in list for when no "Filter" value is stored.
enum class FilterModule { BrowserModule, MainProgram };

inline constexpr std::string_view kBrowserModuleDefaultFilter =
    "gif; bmp; jpg; jpeg; mp3; wav; mov; avi; mpg; mpeg; mpe; swf; zip; arj; exe; doc; xls; ppt; pdf; wmv;";
inline constexpr std::string_view kMainProgramDefaultFilter =
    "gif; bmp; jpg; jpeg; mp3; wav; mov; avi; mpg; mpeg; mpe; swf; zip; arj; exe; doc; xls; ppt; pdf;";

std::string_view DefaultFilter(FilterModule module);

// True when the lower-cased file name matches an entry of the `;`-separated list. An entry
// without a dot is a bare extension ("zip" means "*.zip"); leading white space of every
// entry, the final one included, is ignored.
bool MatchFilterList(std::string_view name, std::string_view list);

// The file-type test every incoming link passes. Reads the "Filter" setting afresh on every
// call (the module's default when absent; a stored empty list refuses everything). The file
// name is what follows the URL's last `/`, query and fragment included; a URL whose only
// `/` is its first character, or that has none, is refused.
bool MatchesFileTypeFilter(std::string_view url, FilterModule module);

}  // namespace harvexa
