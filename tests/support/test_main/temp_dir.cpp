/*
 * Makes a uniquely named folder and deletes its tree on destruction, ignoring errors there.
 */
#include "tests/support/test_main/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace harvexa::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, hence a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "harvexa-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace harvexa::test
