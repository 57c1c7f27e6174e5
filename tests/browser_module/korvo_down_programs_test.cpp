/*
 * Checks the members that reach outside the module: those that start the main program beside it
 * and the one that hands a URL to the host. Each test calls Install first, which copies the module
 * into a fresh folder, with or without a recording program next to it, and loads that copy. The
 * results are then read from the recorded arguments, the scripted dialogs or the handler's list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/browser_module/korvo_down_module.h"
#include "tests/browser_module/scripted_dialogs.h"
#include "tests/support/peers/recording_program.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using com::Variant;

// A copy of the module in a folder of the test's own, with or without a main program beside
// it that records the arguments it was started with.
class KorvoDownProgramsTest : public testing::Test {
protected:
    void Install(bool with_main_program) {
        // Links are resolved first, since the path expected in the messages is built from this
        // folder.
        folder_ = fs::canonical(dir_.path());
        fs::copy_file(BuiltModulePath(), folder_ / "Harvexa.so");
        if (with_main_program) main_program_.emplace(folder_ / "Harvexa", dir_.path() / "started.txt");
        korvo_down_ = std::make_unique<LoadedKorvoDown>(folder_ / "Harvexa.so", dialogs_);
        ASSERT_TRUE(korvo_down_->Ready());
    }
    // Needs Install(true) before it; otherwise there is no recording program to ask.
    std::optional<std::vector<std::string>> StartedWith() const { return main_program_->Arguments(); }
    Script script() const { return korvo_down_->script(); }

    // Members are destroyed from the last to the first: the module goes while the dialogs it
    // points to still live, and the folder goes after everything in it.
    TempDir dir_;
    fs::path folder_;
    std::optional<RecordingProgram> main_program_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<LoadedKorvoDown> korvo_down_;
};

TEST_F(KorvoDownProgramsTest, AboutBoxStartsTheMainProgramWithDashA) {
    Install(true);
    // Starting the program answers S_FALSE here, yet the same call answers S_OK below when the
    // program is missing. TellAFriend gives S_OK both times, so its result alone does not show a
    // failure.
    EXPECT_EQ(com::S_FALSE, script().Call("DisplayAboutBox").hr);
    EXPECT_EQ(std::vector<std::string>{"-a"}, StartedWith());
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(KorvoDownProgramsTest, TellAFriendStartsTheMainProgramWithDashTell) {
    Install(true);
    EXPECT_EQ(com::S_OK, script().Call("TellAFriend").hr);
    EXPECT_EQ(std::vector<std::string>{"-tell"}, StartedWith());
}

TEST_F(KorvoDownProgramsTest, AMissingMainProgramIsNamedInTheMessage) {
    Install(false);
    EXPECT_EQ(com::S_OK, script().Call("DisplayAboutBox").hr);
    EXPECT_EQ(com::S_OK, script().Call("TellAFriend").hr);
    const std::string expected = "Unable to find " + (folder_ / "Harvexa").string();
    // Asserted, not expected, because the next lines index both entries.
    ASSERT_EQ(2u, dialogs_.messages.size());
    EXPECT_EQ(expected, dialogs_.messages[0].first);
    EXPECT_EQ(expected, dialogs_.messages[1].first);
}

struct NavigateCalls {
    std::vector<std::string> urls;
    com::HRESULT answer = com::S_OK;
};

// The context is the pointer given to SetNavigateHandler. The URL is copied into the list, so
// nothing depends on how long the caller keeps its text.
std::int32_t RecordNavigation(void* context, const char* url) {
    auto* calls = static_cast<NavigateCalls*>(context);
    calls->urls.emplace_back(url);
    return calls->answer;
}

TEST_F(KorvoDownProgramsTest, NavigateGoesThroughTheHostsHandler) {
    Install(false);
    // With no handler set the call still succeeds and the URL goes nowhere; the list checked at
    // the end starts with b.html.
    EXPECT_EQ(com::S_OK, script().Call("Navigate", {Variant("http://site/a.html")}).hr);

    NavigateCalls calls;
    korvo_down_->module().SetNavigateHandler(&RecordNavigation, &calls);
    EXPECT_EQ(com::S_OK, script().Call("Navigate", {Variant("http://site/b.html")}).hr);
    calls.answer = com::E_FAIL;
    // 19 is Navigate's DISPID. The handler's failure must come back unchanged as the call's
    // HRESULT, and the URL is recorded all the same.
    EXPECT_EQ(com::E_FAIL, script().Invoke(19, com::DISPATCH_METHOD, {Variant("http://site/c.html")}).hr);
    EXPECT_EQ((std::vector<std::string>{"http://site/b.html", "http://site/c.html"}), calls.urls);
}

}  // namespace
}  // namespace harvexa::test
