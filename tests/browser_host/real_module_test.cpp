/*
 * Registers the built module with the registration tool, then drives it from outside through a
 * browser host process that speaks JSON. A test sends batches of calls; the host answers a batch
 * with one results array in the order of the calls, so a result is found by its call's position.
 * An object must be created under a name before later calls can use that name. The environment
 * variables and the folder they point into are set up before the tool or a host starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/com/hresult.h"
#include "shared/identifiers/fixed_identifiers.h"
#include "tests/browser_host/host_process.h"
#include "tests/support/peers/child_process.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

using nlohmann::json;

const std::filesystem::path kModule = HARVEXA_BROWSER_MODULE_PATH;

// Builds a call on the object named "kd", so a create with "as": "kd" has to come before it, in
// the same batch or an earlier one. Property reads pass "get" as the kind.
json Call(const std::string& member, json args = json::array(), const char* kind = "method") {
    return {{"op", "invoke"}, {"object", "kd"}, {"member", member}, {"args", std::move(args)}, {"kind", kind}};
}

// Harvexa.so registered into the test's own store, with the user's folders (and so the
// browsers' manifest folders) below a folder of the test.
class RealModuleTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, Register("register").exit_code); }

    ToolResult Register(const char* what) {
        return RunTool({HARVEXA_REGISTER_TOOL_PATH, kModule.string(), what}, dir_.path());
    }

    // Declared before the variables below because their paths come from it; members are built in
    // this order and destroyed in reverse.
    TempDir dir_;
    ScopedVariable home_{"HOME", dir_.File("home").c_str()};
    ScopedVariable config_{"XDG_CONFIG_HOME", dir_.File("home/.config").c_str()};
    ScopedVariable data_{"XDG_DATA_HOME", dir_.File("home/.local/share").c_str()};
    ScopedVariable browser_{"HARVEXA_BROWSER_CONFIG", dir_.File("profile/NativeMessagingHosts").c_str()};
    ScopedVariable display_{"DISPLAY", std::optional<std::string>()};
};

TEST_F(RealModuleTest, KorvoDownIsCreatedByItsProgIdAndCalledByNameAndDispid) {
    HostProcess host;
    // Eight calls in one batch: result 0 is the create, 1 and 2 the property reads, 3 and 4 the
    // put and get by dispid, 5 to 7 the methods.
    const json answer = host.Call(
        {{"id", 1},
         {"calls",
          {{{"op", "create"}, {"class", ids::kKorvoDownProgId}, {"as", "kd"}},
           Call("KDownPath", json::array(), "get"),
           Call("Filter", json::array(), "get"),
           {{"op", "invoke"}, {"object", "kd"}, {"dispid", 10}, {"kind", "put"}, {"args", {0}}},
           {{"op", "invoke"}, {"object", "kd"}, {"dispid", 10}, {"kind", "get"}},
           Call("SetReferer", {"http://127.0.0.1/page.html"}),
           Call("AddURL", {"http://127.0.0.1/a.zip"}),
           Call("ClearList")}}});
    ASSERT_EQ(8u, answer["results"].size()) << answer.dump();
    EXPECT_EQ("file://" + kModule.parent_path().string() + "/", answer["results"][1]["value"]);
    const std::string filter = answer["results"][2]["value"];
    EXPECT_TRUE(filter.ends_with("wmv;")) << filter;
    EXPECT_EQ(0, answer["results"][4]["value"]);
    for (int i : {5, 6, 7}) EXPECT_EQ(0, answer["results"][i]["hr"]) << answer["results"][i].dump();

    // The name "kd" is given up here and taken again by the next create, in the same host process.
    EXPECT_EQ(0, host.Call({{"id", 2}, {"calls", {{{"op", "release"}, {"object", "kd"}}}}})["results"][0]["hr"]);
    const json again = host.Call({{"id", 3}, {"calls", {{{"op", "create"}, {"class", ids::kKorvoDownProgId}, {"as", "kd"}},
                                                        Call("StatusON", json::array(), "get")}}});
    EXPECT_EQ(0, again["results"][1]["value"]) << "a new object after the last one went: " << again.dump();
}

TEST_F(RealModuleTest, NavigateAsksTheBrowserToNavigateItsFocusedWindow) {
    HostProcess host;
    // Send leaves both messages to be read one by one: the navigate event comes first, and the
    // answer to the batch only after it.
    host.Send({{"id", 1},
               {"calls",
                {{{"op", "create"}, {"class", ids::kKorvoDownProgId}, {"as", "kd"}},
                 Call("Navigate", {"http://127.0.0.1:1/next.html"})}}});
    EXPECT_EQ((json{{"event", "navigate"}, {"url", "http://127.0.0.1:1/next.html"}}), host.Receive());
    const json answer = host.Receive();
    ASSERT_EQ(2u, answer["results"].size()) << answer.dump();
    EXPECT_EQ(0, answer["results"][1]["hr"]);
}

TEST_F(RealModuleTest, RegistrationIsWhatTheBrowserEntriesShow) {
    HostProcess host;
    const json entries = host.Call({{"id", 1}, {"calls", {{{"op", "browser-entries"}}}}})["results"][0]["value"];
    const std::string folder = kModule.parent_path().string();
    // JSON arrays compare in order, so the entries' sequence is checked as well as their contents.
    EXPECT_EQ((json{{{"name", "Harvexa: Download All Files"}, {"page", folder + "/Harvexa.html"}, {"contexts", nullptr}},
                    {{"name", "Harvexa: Download Highlighted Files"},
                     {"page", folder + "/HarvexaHighLighted.html"},
                     {"contexts", 16}}}),
              entries["menu"]);
    ASSERT_EQ(1u, entries["buttons"].size()) << entries.dump();
    EXPECT_EQ(com::FormatGuid(ids::kDownloadButtonGuid), entries["buttons"][0]["guid"]);
    EXPECT_EQ(folder + "/Harvexa", entries["buttons"][0]["values"]["Exec"]);

    // The host keeps running while the registration goes, so the next call shows that it reads the
    // entries afresh.
    ASSERT_EQ(0, Register("unregister").exit_code);
    const json gone = host.Call({{"id", 2},
                                 {"calls",
                                  {{{"op", "browser-entries"}},
                                   {{"op", "create"}, {"class", ids::kKorvoDownProgId}, {"as", "kd"}}}}});
    EXPECT_EQ((json{{"menu", json::array()}, {"buttons", json::array()}}), gone["results"][0]["value"]);
    // Without its registration the ProgID no longer leads to a class. Creating by CLSID skips that
    // step and fails at the class lookup instead, hence the other error below.
    EXPECT_EQ(com::CO_E_CLASSSTRING, gone["results"][1]["hr"]);
    const json by_clsid = host.Call(
        {{"id", 3}, {"calls", {{{"op", "create"}, {"class", com::FormatGuid(ids::kKorvoDownClsid)}, {"as", "kd"}}}}});
    EXPECT_EQ(com::REGDB_E_CLASSNOTREG, by_clsid["results"][0]["hr"]);
}

}  // namespace
}  // namespace harvexa::test
