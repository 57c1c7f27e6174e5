/*
 * Moves whole files to and from strings in binary mode, so line endings stay as they are.
 */
#include "tests/support/peers/text_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace harvexa::test {

std::string ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteTextFile(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    // Closing first makes an error in the final flush visible to the check.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace harvexa::test
