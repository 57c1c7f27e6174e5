#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harvexa::ui {

// Where the export's save dialog starts: "ExpPath", else the documents folder, else
// "Browse Dir" (whose default is the home folder).
std::string ExportStartFolder();
// The file name the save dialog proposes: "ListFileName" (default "HarvexaFileLinks.txt").
std::string ExportFileName();

// `path` with ".txt" added unless its extension, lowercased, is "txt".
std::string WithTextExtension(const std::string& path);

// Appends the URLs to the chosen file (".txt" added where needed) and, once written,
// remembers its folder as "ExpPath" and the chosen name as "ListFileName". The platform's
// file-error text when the file cannot be written; nothing is remembered then.
std::optional<std::string> ExportLinks(const std::string& chosenPath, const std::vector<std::string>& urls);

}  // namespace harvexa::ui
