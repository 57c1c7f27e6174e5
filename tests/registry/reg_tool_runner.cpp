#include "tests/registry/reg_tool_runner.h"

#include "tests/support/peers/program_run.h"

namespace harvexa::test {

RegToolResult RunRegTool(const std::vector<std::string>& arguments, const std::string& input) {
    std::vector<std::string> argv{HARVEXA_REG_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ProgramRun run = RunProgram(argv, input);
    return RegToolResult{run.exit_code, run.out, run.err};
}

}  // namespace harvexa::test
