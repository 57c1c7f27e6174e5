/*
 * Cuts a path at its backslashes into views of the caller's text, which must outlive them.
 */
#include "platform/registry/key_path.h"

namespace harvexa::reg {

bool SplitKeyPath(std::string_view path, std::vector<std::string_view>* names) {
    names->clear();
    if (path.find('\0') != std::string_view::npos) return false;
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    // An empty path or a single backslash is valid and gives no names.
    if (path.empty()) return true;
    for (;;) {
        const std::size_t slash = path.find('\\');
        const std::string_view name = path.substr(0, slash);
        // On failure the names found so far stay in the list.
        if (name.empty()) return false;
        names->push_back(name);
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace harvexa::reg
