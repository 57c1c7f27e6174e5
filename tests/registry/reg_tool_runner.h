#pragma once

#include <string>
#include <vector>

namespace harvexa::test {

struct RegToolResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs the real harvexa-reg with `arguments`, `input` as its whole stdin, and returns its
// exit code, stdout and stderr. The process is always ended and reaped before returning.
RegToolResult RunRegTool(const std::vector<std::string>& arguments, const std::string& input = "");
// The same with the copy of harvexa-reg at `program`.
RegToolResult RunRegToolAt(const std::string& program, const std::vector<std::string>& arguments);
// The built harvexa-reg.
std::string RegToolProgram();

}  // namespace harvexa::test
