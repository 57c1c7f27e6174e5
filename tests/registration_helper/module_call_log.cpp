#include "tests/registration_helper/module_call_log.h"

#include <fstream>

namespace harvexa::test {

ModuleCallLog::ModuleCallLog(const std::filesystem::path& file)
    : file_(file), variable_("HARVEXA_MODULE_CALL_LOG", file.c_str()) {}

std::vector<std::string> ModuleCallLog::Calls() const {
    std::vector<std::string> calls;
    // If no module was called the file does not exist, and the result is an empty list.
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
}

void PlaceModules(const std::filesystem::path& from, const std::filesystem::path& folder,
                  const std::vector<std::string>& names) {
    std::filesystem::create_directories(folder);
    for (const std::string& name : names)
        std::filesystem::copy_file(from / name, folder / name, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace harvexa::test
