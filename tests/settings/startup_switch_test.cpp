/*
 * Checks which start-up path the command line selects: a switch counts only when it is the sole
 * argument and matches exactly, including case and blanks. Everything else in the table, down to
 * an empty argument, leads to the link picker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/settings/startup_switch.h"

namespace harvexa {
namespace {

TEST(StartupSwitchTest, OnlyTheExactSwitchesLeaveThePicker) {
    struct SwitchCase {
        std::vector<const char*> arguments;
        StartupPath path;
    };
    const SwitchCase kCases[] = {
        {{"-a"}, StartupPath::AboutBox},
        {{"-tell"}, StartupPath::TellAFriend},
        {{}, StartupPath::LinkPicker},
        {{""}, StartupPath::LinkPicker},
        {{"-A"}, StartupPath::LinkPicker},
        {{"-Tell"}, StartupPath::LinkPicker},
        {{"-a "}, StartupPath::LinkPicker},
        {{" -a"}, StartupPath::LinkPicker},
        {{"/a"}, StartupPath::LinkPicker},
        {{"-a", ""}, StartupPath::LinkPicker},  // a line "-a " with a trailing blank
        {{"-a", "-tell"}, StartupPath::LinkPicker},
        {{"-about"}, StartupPath::LinkPicker},
    };
    for (const auto& c : kCases) {
        std::string line;
        // The brackets make blanks and empty arguments visible in a failure message.
        for (const char* argument : c.arguments) line += std::string("[") + argument + "]";
        SCOPED_TRACE(line);
        std::vector<const char*> argv{"Harvexa"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // Built like the argv of main: program name first, null pointer last. The count passed
        // leaves out that null pointer.
        argv.push_back(nullptr);
        EXPECT_EQ(c.path, ChooseStartupPath(static_cast<int>(argv.size() - 1), argv.data()));
    }
}

}  // namespace
}  // namespace harvexa
