#pragma once

#include <istream>
#include <string>
#include <vector>

namespace harvexa {

struct LinkListWrite {
    bool written = false;
    std::string file_error;  // the platform's file-error text when not written
};

// Appends the URLs, one per line ending with CR LF, to the file at `path`: a new file
// gets just the lines, an existing one first one CR LF to separate the blocks. The block
// goes out in one append, so two exports into one file never interleave inside a block.
LinkListWrite AppendLinkListFile(const std::string& path, const std::vector<std::string>& urls);

// The http, https and file URLs of a link list, trimmed, in file order. A line ends at
// LF, CR LF or a lone CR; every other line is skipped. A file in UTF-16 (which no writer
// of ours produces) yields none; a UTF-8 byte-order mark is passed over.
std::vector<std::string> ReadLinkListFile(std::istream& file);

struct LinkListRead {
    bool opened = false;
    std::string file_error;  // the platform's file-error text when not opened
    std::vector<std::string> urls;
};

// Opens the file at `path`, reads it as ReadLinkListFile does and closes it.
LinkListRead ReadLinkListFileAt(const std::string& path);

}  // namespace harvexa
