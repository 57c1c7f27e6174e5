#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/browser_module/korvo_down_module.h"
#include "tests/browser_module/scripted_dialogs.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using com::Variant;

// A copy of the module in a folder of the test's own, with or without a main program beside
// it that writes the arguments it was started with.
class KorvoDownProgramsTest : public testing::Test {
protected:
    void Install(bool with_main_program) {
        folder_ = fs::canonical(dir_.path());
        fs::copy_file(BuiltModulePath(), folder_ / "Harvexa.so");
        if (with_main_program) {
            std::ofstream(folder_ / "Harvexa") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << started_.string()
                                               << ".tmp' && mv '" << started_.string() << ".tmp' '"
                                               << started_.string() << "'\n";
            fs::permissions(folder_ / "Harvexa", fs::perms::owner_all);
        }
        module_ = std::make_unique<LoadedModule>(folder_ / "Harvexa.so");
        ASSERT_TRUE(module_->loaded()) << module_->error();
        module_->SetDialogs(&dialogs_);
        object_ = module_->CreateKorvoDown();
        ASSERT_NE(nullptr, object_);
    }
    void TearDown() override {
        object_.reset();
        module_.reset();
    }

    // The arguments the main program was started with, once it has written them.
    std::vector<std::string> StartedWith() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(started_) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream file(started_);
        std::vector<std::string> arguments;
        for (std::string line; std::getline(file, line);) arguments.push_back(line);
        return arguments;
    }
    Script script() const { return Script(object_.get()); }

    TempDir dir_;
    fs::path folder_;
    const fs::path started_ = dir_.path() / "started.txt";
    std::unique_ptr<LoadedModule> module_;
    ScriptedDialogs dialogs_;
    ComRef<com::IDispatch> object_;
};

TEST_F(KorvoDownProgramsTest, AboutBoxStartsTheMainProgramWithDashA) {
    Install(true);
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
    ASSERT_EQ(2u, dialogs_.messages.size());
    EXPECT_EQ(expected, dialogs_.messages[0].first);
    EXPECT_EQ(expected, dialogs_.messages[1].first);
}

struct NavigateCalls {
    std::vector<std::string> urls;
    com::HRESULT answer = com::S_OK;
};

std::int32_t RecordNavigation(void* context, const char* url) {
    auto* calls = static_cast<NavigateCalls*>(context);
    calls->urls.emplace_back(url);
    return calls->answer;
}

TEST_F(KorvoDownProgramsTest, NavigateGoesThroughTheHostsHandler) {
    Install(false);
    EXPECT_EQ(com::S_OK, script().Call("Navigate", {Variant("http://site/a.html")}).hr);

    NavigateCalls calls;
    module_->SetNavigateHandler(&RecordNavigation, &calls);
    EXPECT_EQ(com::S_OK, script().Call("Navigate", {Variant("http://site/b.html")}).hr);
    calls.answer = com::E_FAIL;
    EXPECT_EQ(com::E_FAIL, script().Invoke(19, com::DISPATCH_METHOD, {Variant("http://site/c.html")}).hr);
    EXPECT_EQ((std::vector<std::string>{"http://site/b.html", "http://site/c.html"}), calls.urls);
}

}  // namespace
}  // namespace harvexa::test
