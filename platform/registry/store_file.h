#pragma once

#include <array>
#include <optional>
#include <string>

namespace harvexa::reg {

// Makes sure the store file can be opened: creates its missing folders (mode 0700) and the
// file itself (mode 0600) when absent. Returns a Win32 error code.
long PrepareStoreFile(const std::string& path);

// Tells whether StorePath() may give another path than at the last call, by comparing the
// variables the path comes from (HARVEXA_REGISTRY, XDG_CONFIG_HOME, HOME), which is much
// cheaper than working the path out again.
class StorePathWatch {
public:
    // True at the first call and whenever one of the variables was changed since the last.
    bool Changed();

private:
    std::array<std::optional<std::string>, 3> seen_;
    bool first_ = true;
};

}  // namespace harvexa::reg
