/*
 * Asks access() whether the program may be executed, and turns a no into a gtest failure naming
 * the package that brings it.
 */
#include "tests/support/peers/installed_program.h"

#include <unistd.h>

namespace harvexa::test {

testing::AssertionResult RequireInstalledProgram(const std::filesystem::path& program, const std::string& package) {
    if (access(program.c_str(), X_OK) == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << program.string() << " is not installed; run scripts/install-deps (it installs "
                                       << package << ")";
}

}  // namespace harvexa::test
