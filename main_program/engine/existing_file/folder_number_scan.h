#pragma once

#include <string>
#include <vector>

#include "main_program/engine/existing_file/number_tag.h"

namespace harvexa {

// Tells the user that a folder's listing broke off; the window shows the system's message
// in a message box titled "Download Harvexa" with the error icon.
class IListingErrorReport {
public:
    virtual ~IListingErrorReport() = default;
    virtual void ShowListingError(const std::string& system_message) = 0;
};

// The files of one folder and the highest number tag among them.
class CFolderNumberScan {
public:
    CFolderNumberScan(std::string folder, NumberPlacement placement);

    // Lists the folder, leaving out hidden entries (names starting with ".") and folders.
    // A folder that cannot be opened lists no files. False when the listing broke off with
    // an error: then no files are kept and error_message() holds the system's message.
    bool ListFiles();

    // Highest number tag among the listed files, 0 when none.
    int HighestNumberTag() const;

    const std::string& folder() const { return folder_; }
    const std::vector<std::string>& file_names() const { return file_names_; }
    const std::string& error_message() const { return error_message_; }

private:
    std::string folder_;
    NumberPlacement placement_;
    std::vector<std::string> file_names_;
    std::string error_message_;
};

// Lists `folder` and returns its highest number tag, 0 when none; a listing error is shown
// through `report` and counts as a folder without numbers.
int HighestNumberTag(const std::string& folder, NumberPlacement placement, IListingErrorReport& report);

}  // namespace harvexa
