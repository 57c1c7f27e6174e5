/*
 * Starts harvexa-reg with a command line and its standard input, and hands back the exit code and
 * both outputs of the finished run.
 */
#include "tests/registry/reg_tool_runner.h"

#include "tests/support/peers/program_run.h"

namespace harvexa::test {

namespace {

RegToolResult Run(const std::string& program, const std::vector<std::string>& arguments, const std::string& input) {
    // The program's path goes first, so `arguments` holds only what follows it.
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ProgramRun run = RunProgram(argv, input);
    return RegToolResult{run.exit_code, run.out, run.err};
}

}  // namespace

RegToolResult RunRegTool(const std::vector<std::string>& arguments, const std::string& input) {
    return Run(HARVEXA_REG_PROGRAM, arguments, input);
}

RegToolResult RunRegToolAt(const std::string& program, const std::vector<std::string>& arguments) {
    // With empty input, a question from the tool gets no answer.
    return Run(program, arguments, "");
}

std::string RegToolProgram() { return HARVEXA_REG_PROGRAM; }

}  // namespace harvexa::test
