#pragma once

#include <string>

namespace harvexa {

inline constexpr const char* kExportFilter = "Text Files (*.txt)";
inline constexpr const char* kNoUrlsSelectedMessage = "No URLs selected!";

// What the export's file dialog starts with.
struct ExportDialogStart {
    std::string folder;     // "" when no start folder is set
    std::string file_name;  // "ListFileName", by default "HarvexaFileLinks.txt"
};

// The start folder is "ExpPath"; when empty, the documents folder (not created); when there
// is none, "Browse Dir"; else none.
ExportDialogStart ReadExportDialogStart();

// Where an export chosen as `chosen_path` goes and what it remembers.
struct ExportTarget {
    std::string path;       // the chosen path, ".txt" added unless it ends in .txt in any case
    std::string folder;     // "ExpPath": the chosen path up to and including its last '/'
    std::string file_name;  // "ListFileName": the name as chosen, without an added ".txt"
};

ExportTarget ExportTargetFor(const std::string& chosen_path);

// Writes "ExpPath" and "ListFileName" after a written export.
void RememberExport(const ExportTarget& target);

}  // namespace harvexa
