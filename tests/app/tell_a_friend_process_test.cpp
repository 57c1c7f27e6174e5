/*
 * Starts the real program with -tell and a fake xdg-email that logs its arguments, then checks the
 * mail, the exit code and the migrated settings. The fake is found through PATH, and the test
 * polls its log because the program may end before the script has written it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "main_program/app/tell_a_friend.h"
#include "shared/settings/settings_key.h"
#include "tests/support/peers/child_process.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

std::string Contents(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The program "-tell" as installed: it migrates, hands the mail to xdg-email and ends.
TEST(TellAFriendProcess, TheMailGoesToXdgEmailAsArgumentsAndTheProgramEnds)
{
    TempDir bin;
    const std::string log = bin.File("mail.log");
    const std::string script = bin.File("xdg-email");
    // Writes each argument followed by a line with "--", so the borders between arguments stay
    // visible even when one contains spaces or line breaks.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\" >> '" << log << "'; done\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The directory of the fake comes first, so it is found before an installed xdg-email.
    const ScopedVariable path("PATH", (bin.path().string() + ":" + std::getenv("PATH")).c_str());
    // A value under an old version's key gives the program something to migrate, which the last
    // check looks for.
    RegistryKey(reg::Root::CurrentUser, settings::kOldKeyPath10).WriteString(settings::kFilter, "zip;");

    ChildProcess program({HARVEXA_PROGRAM, "-tell"}, bin.File("output.txt"));
    const auto exit_code = program.WaitForExit(std::chrono::seconds(30));

    ASSERT_TRUE(exit_code.has_value()) << Contents(bin.File("output.txt"));
    EXPECT_EQ(0, *exit_code) << Contents(bin.File("output.txt"));
    std::string expected;
    for (const std::string& argument : app::TellAFriendMailCommand()) {
        // The command's own name is not part of "$@", so the log never shows it.
        if (argument != "xdg-email") {
            expected += argument + "\n--\n";
        }
    }
    // Waits up to 500 times 10ms, about 5 seconds, and stops as soon as the log is complete. The
    // check below then reports a difference if there still is one.
    for (int i = 0; i < 500 && Contents(log) != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(expected, Contents(log));
    EXPECT_EQ(1u, SettingsKey().ReadDword(settings::kCpDone, 0));
    EXPECT_EQ("zip;", SettingsKey().ReadString(settings::kFilter, ""));
}

}  // namespace
}  // namespace harvexa::test
