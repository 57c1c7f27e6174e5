#include <iostream>
#include <string>
#include <vector>

#include "platform/registry/tool/reg_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    harvexa::reg::tool::Console console{std::cin, std::cout, std::cerr};
    return harvexa::reg::tool::RunRegCommand(arguments, console);
}
