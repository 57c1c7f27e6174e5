/*
 * Tests the rule that an information switch counts only when it is the sole argument and is
 * spelled exactly, with case and trailing spaces significant. Each case is turned into an argument
 * vector like the one main receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_info/program_info.h"

namespace harvexa {
namespace {

TEST(FindInfoSwitchTest, OnlyTheExactSwitchAloneIsAnswered) {
    struct SwitchCase {
        std::vector<const char*> arguments;
        InfoSwitch found;
    };
    const SwitchCase kCases[] = {
        {{"--help"}, InfoSwitch::Help},
        {{"--version"}, InfoSwitch::Version},
        {{}, InfoSwitch::None},
        {{"--HELP"}, InfoSwitch::None},
        {{"--help "}, InfoSwitch::None},
        {{"-help"}, InfoSwitch::None},
        {{"--versions"}, InfoSwitch::None},
        {{"--help", "x"}, InfoSwitch::None},  // another program's command line keeps its meaning
        {{"x", "--version"}, InfoSwitch::None},
        {{"/?"}, InfoSwitch::None},
    };
    for (const auto& c : kCases) {
        std::string line;
        // The brackets make a trailing space visible in a failure, as in "[--help ]".
        for (const char* argument : c.arguments) line += std::string("[") + argument + "]";
        SCOPED_TRACE(line);
        std::vector<const char*> argv{"program"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        argv.push_back(nullptr);
        // The closing null pointer is not counted: for "--help" the vector has 3 items and argc is
        // 2; with no arguments argc is 1.
        EXPECT_EQ(c.found, FindInfoSwitch(static_cast<int>(argv.size() - 1), argv.data()));
    }
}

}  // namespace
}  // namespace harvexa
