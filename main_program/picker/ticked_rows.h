#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "main_program/engine/job/queue_entry.h"
#include "main_program/picker/link_rows.h"

namespace harvexa {

// The URLs of the ticked rows, in row order, whole: a URL cut short would name another file.
std::vector<std::string> TickedRowUrls(const LinkRows& rows);

// The download job of the ticked rows, in row order: URL, the file's place in
// `destination`, the row's referer and its size so far.
std::vector<QueueEntry> TickedRowEntries(const LinkRows& rows, std::string_view destination);

}  // namespace harvexa
