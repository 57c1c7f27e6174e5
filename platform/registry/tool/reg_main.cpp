/*
 * Lets an information switch on the command line answer first; otherwise passes the remaining
 * arguments and the three standard streams to RunRegCommand, whose result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/program_info/program_info.h"
#include "platform/registry/tool/reg_command.h"

int main(int argc, char** argv) {
    if (const harvexa::InfoSwitch info = harvexa::FindInfoSwitch(argc, argv); info != harvexa::InfoSwitch::None) {
        return harvexa::PrintInfo(info, "harvexa-reg", harvexa::reg::tool::RegUsage(), std::cout);
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    harvexa::reg::tool::Console console{std::cin, std::cout, std::cerr};
    return harvexa::reg::tool::RunRegCommand(arguments, console);
}
