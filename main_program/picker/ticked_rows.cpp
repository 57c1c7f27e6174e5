/*
 * Collects the ticked rows as plain URLs or as queue entries, reading each tick as the scan
 * reaches it; with nothing ticked the list is empty.
 */
#include "main_program/picker/ticked_rows.h"

#include "main_program/folders/destination_folder.h"

namespace harvexa {

std::vector<std::string> TickedRowUrls(const LinkRows& rows)
{
    std::vector<std::string> urls;
    for (std::size_t row = 0; row < rows.Count(); ++row) {
        if (rows.Ticked(row)) {
            urls.push_back(rows.Url(row));
        }
    }
    return urls;
}

std::vector<QueueEntry> TickedRowEntries(const LinkRows& rows, std::string_view destination)
{
    std::vector<QueueEntry> entries;
    for (std::size_t row = 0; row < rows.Count(); ++row) {
        if (!rows.Ticked(row)) {
            continue;
        }
        // A row whose size has not been set yet goes in with size 0.
        entries.push_back(QueueEntry{rows.Url(row), LocalPathInDestination(destination, rows.Url(row)),
                                     rows.Referer(row), rows.Size(row)});
    }
    return entries;
}

}  // namespace harvexa
