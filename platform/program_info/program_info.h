#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace harvexa {

// The product version every command reports.
inline constexpr std::string_view kProductVersion = "2.2";

enum class InfoSwitch { None, Help, Version };

// "--help" or "--version" as the only argument, spelled exactly; anything else, extra
// arguments included, is None, so a program's own command line keeps its meaning.
InfoSwitch FindInfoSwitch(int argc, const char* const* argv);

// "<program> 2.2 (revision <git revision the build was configured from>)"
std::string VersionLine(std::string_view program);

// Prints `help` or the version line for `answer` on `out`; the exit code of the answer (0).
int PrintInfo(InfoSwitch answer, std::string_view program, std::string_view help, std::ostream& out);

}  // namespace harvexa
