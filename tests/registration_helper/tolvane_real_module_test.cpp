/*
 * Runs the real program with the real browser module and checks which registry keys exist after
 * the buttons are clicked, and whether the program's file is still there. The test process reads
 * the keys that another process wrote, so both have to work on the same store.
 */
#include <gtest/gtest.h>

#include "tests/registration_helper/registered_entries.h"
#include "tests/registration_helper/tolvane_on_display.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using Keys = std::vector<std::string>;

// Tolvane with the real browser module beside it. The side bar module is not there, so its
// calls are passed over; unregistering the browser module removes the side bar's browser
// entries as well.
class TolvaneRealModuleTest : public TolvaneOnDisplay {
protected:
    void SetUp() override {
        // Comes first because it creates the folder the module is copied into.
        ASSERT_NO_FATAL_FAILURE(TolvaneOnDisplay::SetUp());
        fs::copy_file(HARVEXA_BROWSER_MODULE, program_folder / "Harvexa.so");
    }

    // Takes one menu entry as the sign of a registration, matched by the end of its path.
    bool MenuEntryRegistered() const {
        for (const std::string& key : PresentRegistrationKeys())
            if (key.ends_with("MenuExt\\Harvexa: Download All Files")) return true;
        return false;
    }
};

TEST_F(TolvaneRealModuleTest, RegisterAllThenUnregAllLeavesNoneOfTheEntries) {
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_NO_FATAL_FAILURE(ClickAndConfirmDone(kRegisterAllId));
    EXPECT_TRUE(MenuEntryRegistered());
    EXPECT_EQ(PresentRegistrationKeys().size(), 10u) << "the classes, type library, menu entries and button";
    ASSERT_NO_FATAL_FAILURE(ClickAndConfirmDone(kUnregAllId));

    EXPECT_EQ(PresentRegistrationKeys(), Keys{});
    EXPECT_FALSE(fs::exists(tolvane)) << "unregistering deletes the registration program beside the module";
    QuitByClick();
}

TEST_F(TolvaneRealModuleTest, UnregAllRunFromTheCopyTheModuleWroteDeletesThatCopy) {
    // Removes the copy made in `SetUp`, so that the file found further down can only come from the
    // registration.
    fs::remove(tolvane);
    ChildProcess& tool = display.Launch({HARVEXA_REGISTER_TOOL, (program_folder / "Harvexa.so").string(), "register"},
                                        dir.path() / "register.log");
    // The tool must have ended before its file and keys are looked at.
    ASSERT_EQ(tool.WaitForExit(std::chrono::seconds(30)), 0);
    ASSERT_TRUE(fs::exists(tolvane)) << "registration writes the program beside the module";
    ASSERT_TRUE(MenuEntryRegistered());

    // Launches the same path as before, which now holds the file the module wrote.
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ClickAndConfirmDone(kUnregAllId));

    EXPECT_EQ(PresentRegistrationKeys(), Keys{});
    // Deleting the file of a running program removes only its name on Linux; the process keeps the
    // contents, so Quit can still be clicked.
    EXPECT_FALSE(fs::exists(tolvane)) << "the running program's file is deleted; the program runs on";
    QuitByClick();
}

TEST_F(TolvaneRealModuleTest, WithNeitherModuleNothingChanges) {
    fs::remove(program_folder / "Harvexa.so");
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_NO_FATAL_FAILURE(ClickAndConfirmDone(kRegisterAllId));
    EXPECT_EQ(PresentRegistrationKeys(), Keys{});
    // With no module to unregister, nothing deletes the program.
    EXPECT_TRUE(fs::exists(tolvane));
    QuitByClick();
}

}  // namespace
}  // namespace harvexa::test
