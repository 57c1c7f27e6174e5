#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace harvexa::reg::tool {

struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// What "harvexa-reg /?" prints.
std::string_view RegUsage();

// Runs one harvexa-reg command line (the arguments after the program name) in the manner
// of reg.exe: results on `out`, "ERROR: ..." lines on `err`, questions answered from `in`
// (no answer counts as No). Returns the exit code: 0 done, 1 failed or declined.
int RunRegCommand(const std::vector<std::string>& arguments, Console& console);

}  // namespace harvexa::reg::tool
