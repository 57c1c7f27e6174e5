#include <dlfcn.h>

#include <fstream>

#include <gtest/gtest.h>

#include "registration_helper/core/module_call.h"
#include "registration_helper/core/register_all.h"
#include "tests/registration_helper/module_call_log.h"

namespace harvexa::test {
namespace {

using registration::CallModule;
using registration::ModuleCallOutcome;
using Calls = std::vector<std::string>;

class RegisterAllTest : public testing::Test {
protected:
    // Declared first because the two members below build their paths from it.
    TempDir dir;
    std::filesystem::path program_folder = dir.path() / "program";
    ModuleCallLog log{dir.path() / "calls.log"};
};

TEST_F(RegisterAllTest, BothButtonsCallBothModulesInOrder) {
    PlaceModules(kFakeModulesDir, program_folder, {"Harvexa.so", "HarvexaBar.so"});

    registration::RegisterAll(program_folder);
    registration::UnregisterAll(program_folder);

    EXPECT_EQ(log.Calls(), (Calls{"Harvexa.so DllRegisterServer", "HarvexaBar.so DllRegisterServer",
                                  "Harvexa.so DllUnregisterServer", "HarvexaBar.so DllUnregisterServer"}));
}

TEST_F(RegisterAllTest, AMissingModuleIsPassedOverAndTheOtherIsStillCalled) {
    // The absent module is the first in the calling order, so this shows that a failure there does
    // not end the run.
    PlaceModules(kFakeModulesDir, program_folder, {"HarvexaBar.so"});

    registration::RegisterAll(program_folder);

    EXPECT_EQ(log.Calls(), (Calls{"HarvexaBar.so DllRegisterServer"}));
}

TEST_F(RegisterAllTest, OneCallLoadsCallsAndUnloadsOrTellsWhyNot) {
    PlaceModules(kFakeModulesDir, dir.path() / "fakes", {"Harvexa.so"});
    PlaceModules(kExportlessModulesDir, dir.path() / "exportless", {"Harvexa.so"});
    std::filesystem::create_directories(dir.path() / "broken");
    // The file exists but is no library, so loading fails for another reason than a missing file.
    std::ofstream(dir.path() / "broken" / "Harvexa.so") << "not a shared object\n";

    struct Case {
        const char* folder;
        const char* module_file;
        ModuleCallOutcome outcome;
        Calls calls;
    };
    const Case kCases[] = {
        {"fakes", "Harvexa.so", ModuleCallOutcome::Called, {"Harvexa.so DllRegisterServer"}},
        {"exportless", "Harvexa.so", ModuleCallOutcome::ExportMissing, {}},
        {"broken", "Harvexa.so", ModuleCallOutcome::ModuleNotLoaded, {}},
        {"fakes", "NoSuchModule.so", ModuleCallOutcome::ModuleNotLoaded, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.module_file);
        std::filesystem::remove(dir.path() / "calls.log");
        const std::filesystem::path folder = dir.path() / c.folder;

        EXPECT_EQ(CallModule(folder, c.module_file, "DllRegisterServer"), c.outcome);

        EXPECT_EQ(log.Calls(), c.calls);
        // With RTLD_NOLOAD dlopen loads nothing and returns a handle only for a library already in
        // the process, so null shows that CallModule unloaded it.
        EXPECT_EQ(dlopen((folder / c.module_file).c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "left loaded";
    }
}

}  // namespace
}  // namespace harvexa::test
