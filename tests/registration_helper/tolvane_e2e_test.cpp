/*
 * Clicks through the real program and checks, from the log the modules write, which of their
 * functions were called and in what order. The modules a test wants are placed beside the program
 * first; then it starts the program, clicks, and quits, which also checks the exit code.
 */
#include <gtest/gtest.h>

#include "tests/registration_helper/tolvane_on_display.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {
namespace {

using TolvaneEndToEndTest = TolvaneOnDisplay;

using Calls = std::vector<std::string>;

TEST_F(TolvaneEndToEndTest, RegisterAllThenUnregAllCallBothModulesBesideTheProgram) {
    PlaceModules(kFakeModulesDir, program_folder, {"Harvexa.so", "HarvexaBar.so"});
    // A fatal failure inside a helper leaves only that helper; the wrapper makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_NO_FATAL_FAILURE(ClickAndConfirmDone(kRegisterAllId));
    EXPECT_EQ(log.Calls(), (Calls{"Harvexa.so DllRegisterServer", "HarvexaBar.so DllRegisterServer"}));
    EXPECT_NE(ReadTextFile(dir.path() / "tolvane.log").find("\"Load unpacked\" and choose " + program_folder.string() +
                                                            "/extension\n"),
              std::string::npos)
        << "the way to the extension is printed";
    ASSERT_NO_FATAL_FAILURE(ClickAndConfirmDone(kUnregAllId));
    EXPECT_EQ(log.Calls(), (Calls{"Harvexa.so DllRegisterServer", "HarvexaBar.so DllRegisterServer",
                                  "Harvexa.so DllUnregisterServer", "HarvexaBar.so DllUnregisterServer"}));
    QuitByClick();
}

TEST_F(TolvaneEndToEndTest, WithNeitherModuleBothButtonsSayDoneAndCallNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_NO_FATAL_FAILURE(ClickAndConfirmDone(kRegisterAllId));
    ASSERT_NO_FATAL_FAILURE(ClickAndConfirmDone(kUnregAllId));

    EXPECT_TRUE(log.Calls().empty());
    // Stricter than an empty log: the file was not even created.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "calls.log"));
    QuitByClick();
}

TEST_F(TolvaneEndToEndTest, TheOwnFolderComesBeforeTheLibrarySearchPath) {
    // Beside the program: a "Harvexa.so" without exports. On the search path: both stand-ins.
    PlaceModules(kExportlessModulesDir, program_folder, {"Harvexa.so"});
    ASSERT_NO_FATAL_FAILURE(Start({"LD_LIBRARY_PATH=" + kFakeModulesDir.string()}));

    ASSERT_NO_FATAL_FAILURE(ClickAndConfirmDone(kRegisterAllId));

    // The "Harvexa.so" beside the program hides the one on the search path and has no function to
    // call. "HarvexaBar.so" is not in the folder, so it is still found through LD_LIBRARY_PATH.
    EXPECT_EQ(log.Calls(), (Calls{"HarvexaBar.so DllRegisterServer"}));
    QuitByClick();
}

}  // namespace
}  // namespace harvexa::test
