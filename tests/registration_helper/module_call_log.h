#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// The folders of the recording stand-ins for both modules, and of a "Harvexa.so" without exports.
inline const std::filesystem::path kFakeModulesDir = HARVEXA_FAKE_MODULES_DIR;
inline const std::filesystem::path kExportlessModulesDir = HARVEXA_EXPORTLESS_MODULES_DIR;

// The log the stand-ins write while this object lives (HARVEXA_MODULE_CALL_LOG), for this
// process and the programs it starts.
class ModuleCallLog {
public:
    explicit ModuleCallLog(const std::filesystem::path& file);

    std::string Variable() const { return "HARVEXA_MODULE_CALL_LOG=" + file_.string(); }
    // Its lines, "<module> <export>" each, in the order of the calls.
    std::vector<std::string> Calls() const;

private:
    std::filesystem::path file_;
    ScopedVariable variable_;
};

// Copies of the stand-ins (or of any module files) in `folder`, as if installed there.
void PlaceModules(const std::filesystem::path& from, const std::filesystem::path& folder,
                  const std::vector<std::string>& names);

}  // namespace harvexa::test
