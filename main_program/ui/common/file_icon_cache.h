#pragma once

#include <QIcon>
#include <QMimeDatabase>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace harvexa::ui {

// The icons of file types, from the icon theme by file name: one icon per extension, looked
// up once and then shared by every row that names such a file. UI thread only.
class CFileIconCache {
public:
    // The index of the icon for `file_name`, looked up on first use of its extension.
    int IconIndexFor(std::string_view file_name);
    // The icon of an index IconIndexFor gave; a null icon for any other.
    QIcon Icon(int index) const;

private:
    QIcon LookUp(const std::string& extension) const;

    QMimeDatabase mime_types_;
    std::unordered_map<std::string, int> index_of_extension_;
    std::vector<QIcon> icons_;
};

}  // namespace harvexa::ui
