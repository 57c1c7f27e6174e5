/*
 * Checks how the command line picks the window to open and that the settings of an older version
 * are moved before that window runs. PathOf turns test arguments into a StartupPath, StartHarvexa
 * migrates and calls one runner, and RecordingRunners notes the call instead of showing a window.
 * The tests share the registry, so what one case leaves there decides whether the next one
 * migrates.
 */
#include "main_program/app/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/settings/settings_key.h"

namespace harvexa::app {
namespace {

// Stands in for the real windows: each runner adds its name to ran and checks at that moment
// whether the migration is already marked as done.
class RecordingRunners final : public IStartupRunners {
public:
    void RunAboutBox() override { Record("about box"); }
    void RunTellAFriend() override { Record("tell a friend"); }
    void RunLinkPicker() override { Record("link picker"); }

    std::vector<std::string> ran;
    // Starts true and turns false for good once a runner is called before the migration mark is
    // set. With no call it stays true, so it counts only together with ran.
    bool migrated_first = true;

private:
    void Record(const char* what)
    {
        // The window of the path comes after the migration.
        migrated_first = migrated_first && SettingsKey().ReadDword(settings::kCpDone, 0) == 1;
        ran.push_back(what);
    }
};

// Puts the program name in front, as a real argv has it, so an empty list gives an argc of 1.
StartupPath PathOf(std::vector<std::string> arguments)
{
    // Holds pointers into arguments, which is valid because arguments lives until the function
    // returns.
    std::vector<const char*> argv{"Harvexa"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return ChooseStartupPath(static_cast<int>(argv.size()), argv.data());
}

TEST(Startup, TheCommandLineChoosesOneWindowAndEveryPathMigrates)
{
    struct Case { std::vector<std::string> arguments; const char* runs; };
    // The switches match exactly: other letter case, a trailing space, a slash or a second
    // argument leads to the link picker.
    const Case kCases[] = {
        {{"-a"}, "about box"},
        {{"-tell"}, "tell a friend"},
        {{}, "link picker"},
        {{"-A"}, "link picker"},
        {{"-a "}, "link picker"},
        {{"/a"}, "link picker"},
        {{"-a", "-tell"}, "link picker"},
        {{"-TELL"}, "link picker"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments.empty() ? "no argument" : c.arguments.front());
        // Removes the done mark of the previous case, which would otherwise keep this case from
        // migrating.
        RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, "Software\\KorvoComputers");
        const RegistryKey old_version(reg::Root::CurrentUser, settings::kOldKeyPath21);
        old_version.WriteDword(settings::kCpDone, 1);
        old_version.WriteString(settings::kFilter, "zip;");
        RecordingRunners runners;

        EXPECT_EQ(0, StartHarvexa(PathOf(c.arguments), runners));

        // Comparing the whole list also shows that no second window ran.
        EXPECT_EQ(std::vector<std::string>{c.runs}, runners.ran);
        EXPECT_TRUE(runners.migrated_first);
        EXPECT_EQ("zip;", SettingsKey().ReadString(settings::kFilter, ""));
        // The old value is gone, so the settings are moved and not just copied.
        EXPECT_EQ("", RegistryKey(reg::Root::CurrentUser, settings::kOldKeyPath21).ReadString(settings::kFilter, ""));
    }
}

TEST(Startup, AMigrationDoneBeforeIsNotRepeated)
{
    // With the mark already set, the differing filters show whether anything was copied: "pdf;"
    // must stay and the old key must keep "zip;".
    SettingsKey().WriteDword(settings::kCpDone, 1);
    SettingsKey().WriteString(settings::kFilter, "pdf;");
    const RegistryKey old_version(reg::Root::CurrentUser, settings::kOldKeyPath21);
    old_version.WriteDword(settings::kCpDone, 1);
    old_version.WriteString(settings::kFilter, "zip;");
    RecordingRunners runners;

    StartHarvexa(StartupPath::LinkPicker, runners);

    EXPECT_EQ("pdf;", SettingsKey().ReadString(settings::kFilter, ""));
    EXPECT_EQ("zip;", old_version.ReadString(settings::kFilter, ""));
}

}  // namespace
}  // namespace harvexa::app
