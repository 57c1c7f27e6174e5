#pragma once

#include <string>

namespace harvexa::browser {

inline constexpr char kAllFilesMenuKey[] = "Software\\Microsoft\\Internet Explorer\\MenuExt\\Harvexa: Download All Files";
inline constexpr char kHighlightedFilesMenuKey[] =
    "Software\\Microsoft\\Internet Explorer\\MenuExt\\Harvexa: Download Highlighted Files";
inline constexpr char kAllFilesPage[] = "Harvexa.html";
inline constexpr char kHighlightedFilesPage[] = "HarvexaHighLighted.html";
// The browser's "Contexts" bit for a text selection.
inline constexpr unsigned kSelectionContext = 0x10;

// The context-menu entries, the toolbar button and the safe-for-scripting category, for a
// module installed in `module_folder` (no final '/'). Nothing is checked or reported.
void WriteBrowserEntries(const std::string& module_folder);
// The menu entries and the button, then the side bar's entries and the browser's category
// caches. The category's description stays.
void DeleteBrowserEntries();

}  // namespace harvexa::browser
