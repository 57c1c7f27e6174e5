#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// A local path split into its folder (up to and including the last "/"), the file name
// without extension, and the extension (from the last dot of the file name, dot included).
// "/d/archive.tar.gz" is "/d/", "archive.tar", ".gz"; "/d/.profile" is "/d/", "", ".profile".
class CPathParts {
public:
    explicit CPathParts(std::string_view path);

    const std::string& folder() const { return folder_; }
    const std::string& name() const { return name_; }
    const std::string& extension() const { return extension_; }

private:
    std::string folder_;
    std::string name_;
    std::string extension_;
};

}  // namespace harvexa
