/*
 * Recognises a lone information switch and prints its answer. PrintInfo treats whatever is not
 * Version as Help, so callers must deal with None first.
 */
#include "platform/program_info/program_info.h"

#include <ostream>

namespace harvexa {

InfoSwitch FindInfoSwitch(int argc, const char* const* argv) {
    if (argc != 2 || argv == nullptr || argv[1] == nullptr) return InfoSwitch::None;
    const std::string_view argument = argv[1];
    if (argument == "--help") return InfoSwitch::Help;
    if (argument == "--version") return InfoSwitch::Version;
    return InfoSwitch::None;
}

std::string VersionLine(std::string_view program) {
    // The macro is joined to its neighbours as adjacent literals, so it must expand to a quoted
    // string.
    return std::string(program) + " " + std::string(kProductVersion) + " (revision " HARVEXA_REVISION ")";
}

int PrintInfo(InfoSwitch answer, std::string_view program, std::string_view help, std::ostream& out) {
    if (answer == InfoSwitch::Version) {
        out << VersionLine(program) << "\n";
    } else {
        out << help;
    }
    out.flush();
    return 0;
}

}  // namespace harvexa
