#pragma once

#include <string>

namespace harvexa::browser {

// Deletes everything below `path` that can be deleted, then `path` itself; true when `path`
// is gone. A read-only file (no write bit at all) is left in place, as the platform's file
// deletion refuses it, and so keeps its folders. Links are deleted, never followed.
bool DeleteFolderTree(const std::string& path);

}  // namespace harvexa::browser
