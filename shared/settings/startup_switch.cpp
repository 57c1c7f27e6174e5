#include "shared/settings/startup_switch.h"

#include <string_view>

namespace harvexa {

StartupPath ChooseStartupPath(int argc, const char* const* argv) {
    // Two or more arguments stand for a command line with a blank in it: never a switch.
    if (argc != 2 || argv == nullptr || argv[1] == nullptr) return StartupPath::LinkPicker;
    const std::string_view line = argv[1];
    if (line == "-a") return StartupPath::AboutBox;
    if (line == "-tell") return StartupPath::TellAFriend;
    return StartupPath::LinkPicker;
}

}  // namespace harvexa
