/*
 * Tests the browser host as a separate process, from its message framing to the COM calls it makes
 * for a request. A request carries an id and a list of calls; the host answers with one result per
 * call and stops the list at the first failure. The fixture registers the fake module's class, and
 * the helpers build the JSON for creating objects and invoking members. Requests to one
 * HostProcess share its named objects, so the order of calls within a test matters. The test and
 * the host also share the registry, which is how classes and browser entries reach the host.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/com/hresult.h"
#include "platform/registry/registry.h"
#include "tests/browser_host/host_process.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

using nlohmann::json;

constexpr const char* kFakeClsid = HARVEXA_FAKE_CLSID;
constexpr const char* kFakeProgId = "Harvexa.FakeObject";

void SetClassesRootDefault(const std::string& key, const std::string& text) {
    // The size counts the closing null character, which belongs to the data of a registry string.
    ASSERT_EQ(reg::kErrorSuccess, reg::RegSetKeyValue(reg::kHkeyClassesRoot, key, "", reg::kRegSz, text.c_str(),
                                                      static_cast<std::uint32_t>(text.size() + 1)));
}

// Registers `progid` for `clsid`, served by the module at `path` (no server key when empty).
void RegisterClass(const std::string& progid, const std::string& clsid, const std::string& path) {
    // A ProgID leads to a class id, and the class id leads to the module file. Leaving out the
    // second step gives a class that is known but has no server.
    SetClassesRootDefault(progid + "\\CLSID", clsid);
    if (!path.empty()) SetClassesRootDefault("CLSID\\" + clsid + "\\InprocServer32", path);
}

// The name given here is how later calls in the same host refer to the object; Invoke below
// expects the default "obj".
json Create(const std::string& cls, const std::string& name = "obj") {
    return {{"op", "create"}, {"class", cls}, {"as", name}};
}

// The kind tells a method call from reading or writing a property, which matters for Number
// because it can be both read and written.
json Invoke(const std::string& member, json args = json::array(), const std::string& kind = "method") {
    return {{"op", "invoke"}, {"object", "obj"}, {"member", member}, {"args", std::move(args)}, {"kind", kind}};
}

json Request(json calls, int id = 1) { return {{"id", id}, {"calls", std::move(calls)}}; }

class HostTest : public testing::Test {
protected:
    // Registered before any host starts, so a test can create the fake object right away.
    void SetUp() override { RegisterClass(kFakeProgId, kFakeClsid, HARVEXA_FAKE_MODULE_PATH); }

    TempDir dir_;
};

TEST_F(HostTest, CreatesByProgIdOrClsidAndInvokesByNameOrDispid) {
    // A new host for each round keeps the name "obj" free and the URL list empty.
    for (const std::string& cls : {std::string(kFakeProgId), std::string(kFakeClsid)}) {
        SCOPED_TRACE(cls);
        HostProcess host;
        // Covers the loose ways to call: "addurl" finds AddURL, dispid 1 does the same without a
        // name or a kind, and the text " 40000 " is turned into a number for dispid 4. Three URLs
        // are added in total, so Count gives 3 and UrlAt(2) gives the one sent by dispid.
        const json answer = host.Call(Request(
            {Create(cls), Invoke("AddURL", {"http://a/1.zip"}), Invoke("addurl", {"http://a/2.zip"}),
             {{"op", "invoke"}, {"object", "obj"}, {"dispid", 1}, {"args", {"http://a/\u00fc.zip"}}},
             Invoke("Count", json::array(), "get"),
             {{"op", "invoke"}, {"object", "obj"}, {"dispid", 4}, {"kind", "put"}, {"args", {" 40000 "}}},
             Invoke("Number", json::array(), "get"), Invoke("UrlAt", {2}), {{"op", "release"}, {"object", "obj"}}},
            7));
        // Compares the whole answer. A call without a result still reports a null value, while
        // create and release report just their code.
        EXPECT_EQ((json{{"id", 7},
                        {"results",
                         {{{"hr", 0}}, {{"hr", 0}, {"value", nullptr}}, {{"hr", 0}, {"value", nullptr}},
                          {{"hr", 0}, {"value", nullptr}}, {{"hr", 0}, {"value", 3}}, {{"hr", 0}, {"value", nullptr}},
                          {{"hr", 0}, {"value", 40000}}, {{"hr", 0}, {"value", "http://a/\u00fc.zip"}}, {{"hr", 0}}}}}),
                  answer);
    }
}

TEST_F(HostTest, SuccessCodesAndValuesComeBackAsTheMemberGaveThem) {
    HostProcess host;
    // Small returns -12 with S_FALSE and the list goes on. UrlAt(0) then throws on the empty list,
    // so Count never runs and four results come back for five calls.
    const json answer = host.Call(Request({Create(kFakeProgId), Invoke("Number", {-12}, "put"),
                                           Invoke("Small", json::array(), "get"), Invoke("UrlAt", {0}),
                                           Invoke("Count", json::array(), "get")}));
    ASSERT_EQ(4u, answer["results"].size()) << answer.dump();
    EXPECT_EQ((json{{"hr", com::S_FALSE}, {"value", -12}}), answer["results"][2]) << "S_FALSE is a success";
    EXPECT_EQ(com::DISP_E_EXCEPTION, answer["results"][3]["hr"]) << "a member that throws";
}

TEST_F(HostTest, ClassesThatCannotBeCreatedGiveTheirComErrors) {
    const std::string text_file = dir_.File("not-a-module.so");
    // The file exists but cannot be loaded, which must give a different error from a file that is
    // missing.
    std::ofstream(text_file) << "not an ELF file\n";
    RegisterClass("Harvexa.NoServer", "{11111111-2222-3333-4444-555555555551}", "");
    RegisterClass("Harvexa.MissingFile", "{11111111-2222-3333-4444-555555555552}", dir_.File("gone.so"));
    RegisterClass("Harvexa.TextFile", "{11111111-2222-3333-4444-555555555553}", text_file);
    RegisterClass("Harvexa.NoExports", "{11111111-2222-3333-4444-555555555554}", HARVEXA_EXPORTLESS_MODULE_PATH);
    // The module loads and has the entry points, but it refuses this class id because it knows
    // just its own.
    RegisterClass("Harvexa.OtherClass", "{11111111-2222-3333-4444-555555555555}", HARVEXA_FAKE_MODULE_PATH);
    RegisterClass("Harvexa.BadClsid", "not a clsid", "");
    // Follows the steps of creating an object: the name, the class id, the server path, loading
    // the file, finding its export and asking it for the class. The third entry is one digit short
    // in its last group, so it is no valid class id. Code 126 stands for the missing file and 193
    // for the file that is no module.
    const struct {
        const char* cls;
        com::HRESULT hr;
        const char* error_part;
    } cases[] = {
        {"KDown.NeverRegistered", com::CO_E_CLASSSTRING, "KDown.NeverRegistered is not registered"},
        {"Harvexa.BadClsid", com::CO_E_CLASSSTRING, "names not a clsid"},
        {"{11111111-2222-3333-4444-55555555555}", com::CO_E_CLASSSTRING, "Invalid class string"},
        {"{99999999-2222-3333-4444-555555555555}", com::REGDB_E_CLASSNOTREG, "Class not registered"},
        {"Harvexa.NoServer", com::REGDB_E_CLASSNOTREG, "Class not registered"},
        {"Harvexa.MissingFile", com::HRESULT_FROM_WIN32(126), "gone.so"},
        {"Harvexa.TextFile", com::HRESULT_FROM_WIN32(193), "not-a-module.so"},
        {"Harvexa.NoExports", com::CO_E_ERRORINDLL, "has no DllGetClassObject"},
        {"Harvexa.OtherClass", com::CLASS_E_CLASSNOTAVAILABLE, "refused"},
    };
    // One host serves the whole table, so a failed load that damaged it would show in the cases
    // after it.
    HostProcess host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        // Count is there to prove the stop: if the list went on after the failed create, there
        // would be a second result.
        const json answer = host.Call(Request({Create(c.cls), Invoke("Count", json::array(), "get")}));
        ASSERT_EQ(1u, answer["results"].size()) << "the list stops at the failed call: " << answer.dump();
        EXPECT_EQ(c.hr, answer["results"][0]["hr"]);
        EXPECT_NE(std::string::npos, answer["results"][0]["error"].get<std::string>().find(c.error_part))
            << answer.dump();
    }
    // Creating "obj" works here because none of the failed creates took the name.
    EXPECT_EQ(3, host.Call(Request({Create(kFakeProgId), Invoke("Number", {3}, "put"),
                                    Invoke("Number", json::array(), "get")}))["results"][2]["value"])
        << "the host goes on after every failure";
}

TEST_F(HostTest, BadCallsFailWithAClearErrorAndStopTheList) {
    // The cases go from errors of the member itself, such as a wrong name, count or type, to calls
    // that the host rejects before it reaches an object.
    const struct {
        json call;
        com::HRESULT hr;
        const char* error;
    } cases[] = {
        {Invoke("NoSuchMember"), com::DISP_E_UNKNOWNNAME, "Unknown member: NoSuchMember"},
        {Invoke("AddURL"), com::DISP_E_BADPARAMCOUNT, "Invalid number of parameters"},
        {Invoke("AddURL", {1.5}), com::DISP_E_TYPEMISMATCH, "Type mismatch"},
        {Invoke("AddURL", {json::array()}), com::DISP_E_TYPEMISMATCH, "Type mismatch"},
        {Invoke("Count", json::array(), "put"), com::DISP_E_MEMBERNOTFOUND, "Member not found"},
        {Invoke("Count", json::array(), "call"), com::E_INVALIDARG, "\"kind\" is method, get or put"},
        {Invoke("Fail"), com::E_FAIL, "The member failed"},
        {{{"op", "invoke"}, {"object", "nobody"}, {"member", "Count"}}, com::E_INVALIDARG, "No object is named nobody"},
        {{{"op", "invoke"}, {"object", "obj"}}, com::E_INVALIDARG, "invoke needs \"member\" or \"dispid\""},
        {{{"op", "launch"}}, com::E_INVALIDARG, "Unknown op: launch"},
        {"AddURL", com::E_INVALIDARG, "A call is an object with an \"op\""},
        {Create(kFakeProgId), com::E_INVALIDARG, "An object is already named obj"},
        {{{"op", "create"}, {"class", kFakeProgId}}, com::E_INVALIDARG, "create needs \"as\""},
    };
    HostProcess host;
    // Created once and kept for all cases, since the final count adds up over them. It also makes
    // the case that creates "obj" again fail.
    ASSERT_EQ(0, host.Call(Request({Create(kFakeProgId)}))["results"][0]["hr"]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call.dump());
        // Puts the bad call between two good ones. The first must run and the last must not, which
        // leaves two results.
        const json answer = host.Call(Request({Invoke("AddURL", {"http://a/x.zip"}), c.call, Invoke("AddURL", {"y"})}));
        ASSERT_EQ(2u, answer["results"].size()) << answer.dump();
        EXPECT_EQ(c.hr, answer["results"][1]["hr"]);
        EXPECT_NE(std::string::npos, answer["results"][1]["error"].get<std::string>().find(c.error)) << answer.dump();
    }
    const json count = host.Call(Request({Invoke("Count", json::array(), "get")}));
    // Each case adds one URL before its bad call, so 13 cases give a count of 13; each "y" that
    // still ran would raise it.
    EXPECT_EQ(std::size(cases), count["results"][0]["value"]) << "no call after a failed one ran";
}

TEST_F(HostTest, TenThousandCallsAreOneMessageAndOneAnswer) {
    // One create, 10000 AddURL calls and two reads make 10003 results, so Count is at index 10001
    // and UrlAt at 10002.
    json calls = {Create(kFakeProgId)};
    for (int i = 0; i < 10000; ++i) calls.push_back(Invoke("AddURL", {"http://site/file" + std::to_string(i) + ".zip"}));
    calls.push_back(Invoke("Count", json::array(), "get"));
    calls.push_back(Invoke("UrlAt", {9999}));
    HostProcess host;
    host.Send(Request(calls));
    // Receive does not join pieces as Call does, so an answer that came split would have no
    // results here.
    const json answer = host.Receive();
    ASSERT_EQ(10003u, answer["results"].size());
    EXPECT_EQ(10000, answer["results"][10001]["value"]);
    EXPECT_EQ("http://site/file9999.zip", answer["results"][10002]["value"]);
}

TEST_F(HostTest, AnAnswerOverOneMegabyteComesInPiecesThatEachFit) {
    // Quotes and control characters grow when quoted, multi-byte characters must not be cut.
    const std::string unit = "a\"b\\c\n\x01\xC3\xBC\xE2\x82\xAC";
    // The unit has 12 bytes, so the plain text is 4,800,000 bytes long and exceeds one megabyte
    // several times even before quoting.
    const int count = 400000;
    HostProcess host;
    // Uses Send and reads the raw messages below, because Call would join the pieces and hide
    // their sizes.
    host.Send(Request({Create(kFakeProgId), Invoke("Repeat", {count, unit})}, 42));
    std::vector<std::string> messages;
    json first;
    // Reads one message to learn the number of pieces, then goes on until that many have come. An
    // answer in one piece would end the loop at once and fail the check after it.
    do {
        const std::optional<std::string> body = host.ReceiveBytes();
        ASSERT_TRUE(body) << "a piece is missing";
        // Measures the whole message as sent, including the wrapping object and the second quoting
        // of its text.
        EXPECT_LE(body->size(), 1024u * 1024u);
        messages.push_back(*body);
        first = json::parse(messages.front());
    } while (first.contains("pieces") && messages.size() < first["pieces"].get<std::size_t>());
    ASSERT_GT(messages.size(), 1u);
    std::string text;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const json piece = json::parse(messages[i]);
        EXPECT_EQ(42, piece["id"]);
        // Pieces are numbered from 1 and arrive in order, so simply appending their texts rebuilds
        // the answer.
        EXPECT_EQ(i + 1, piece["piece"]);
        text += piece["text"].get<std::string>();
    }
    const json answer = json::parse(text);
    std::string expected;
    for (int i = 0; i < count; ++i) expected += unit;
    // Equal text shows that no multi-byte character was damaged at the border between two pieces.
    EXPECT_EQ(expected, answer["results"][1]["value"]);
}

TEST_F(HostTest, BadJsonAndBadRequestsAreAnsweredAndTheHostGoesOn) {
    HostProcess host;
    // The length prefix is right and just the JSON is incomplete, so the host knows where the next
    // message starts and can go on.
    host.SendBytes("{\"id\": 1, \"calls\": [");
    // The id is null because none could be read from a message that does not parse.
    EXPECT_EQ((json{{"id", nullptr}, {"error", {{"code", "bad-json"}, {"message", "The message is not JSON"}}}}),
              host.Receive());
    // Valid JSON of the wrong shape: first calls is no list, then the request itself is no object.
    host.Send({{"id", 2}, {"calls", "all"}});
    EXPECT_EQ("bad-request", host.Receive()["error"]["code"]);
    host.Send(json::array({1, 2}));
    EXPECT_EQ("bad-request", host.Receive()["error"]["code"]);
    // A normal request after three bad ones shows that the host still reads its input at the right
    // place.
    EXPECT_EQ(0, host.Call(Request({Create(kFakeProgId)}))["results"][0]["hr"]);
}

TEST_F(HostTest, AMessageCutShortOrTooLongIsAnsweredAndEndsTheHost) {
    // After these errors the host cannot tell where the next message would start, so it answers
    // once and ends. The first body has 8 bytes where 100 are declared, and 0xFFFFFFF0 is the
    // 4294967280 of the second message.
    const struct {
        std::string body;
        std::uint32_t declared;
        const char* code;
        const char* message;
    } cases[] = {
        {"{\"id\":1,", 100, "truncated", "its length prefix said 100 bytes, 8 came"},
        {"", 0xFFFFFFF0u, "too-large", "A message of 4294967280 bytes is longer than the host takes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        HostProcess host;
        host.SendBytes(c.body, c.declared);
        // A short body is recognized as cut off only when the input ends. The too-long message
        // must be refused from its prefix alone, so its input stays open.
        if (std::string(c.code) == "truncated") host.CloseInput();
        const json answer = host.Receive();
        EXPECT_EQ(c.code, answer["error"]["code"]);
        EXPECT_NE(std::string::npos, answer["error"]["message"].get<std::string>().find(c.message)) << answer.dump();
        EXPECT_EQ(0, host.WaitForExit(std::chrono::seconds(2)));
    }
    HostProcess cut_in_prefix;
    // Sends two of the four prefix bytes. The explicit length is needed because the second byte is
    // zero and would otherwise end the string.
    cut_in_prefix.WriteRaw(std::string_view("\x10\x00", 2));
    cut_in_prefix.CloseInput();
    EXPECT_EQ((json{{"id", nullptr}, {"error", {{"code", "truncated"}, {"message", "The input ended inside a length prefix"}}}}),
              cut_in_prefix.Receive());
    EXPECT_EQ(0, cut_in_prefix.WaitForExit(std::chrono::seconds(2)));
}

TEST_F(HostTest, TheHostEndsWithinTwoSecondsOfTheEndOfItsInput) {
    // The sleeping call would last 30 seconds, so the host can meet the limit only by ending
    // without waiting for it.
    const struct {
        const char* what;
        json calls;
    } cases[] = {
        {"idle", json::array()},
        {"while a call runs", {Create(kFakeProgId), Invoke("Sleep", {30000})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostProcess host;
        if (!c.calls.empty()) host.Send(Request(c.calls));
        // Shows that the host stays while its input is open, and gives it time to enter the
        // sleeping call.
        EXPECT_EQ(std::nullopt, host.WaitForExit(std::chrono::milliseconds(300)));
        const auto closed = std::chrono::steady_clock::now();
        host.CloseInput();
        // Waits longer than the two seconds allowed, so a host that is slow to end still gives its
        // exit code and fails on the time below.
        EXPECT_EQ(0, host.WaitForExit(std::chrono::seconds(5)));
        EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(2));
    }
}

TEST_F(HostTest, WhatCameBeforeTheEndOfInputIsStillAnswered) {
    HostProcess host;
    host.Send(Request({Create(kFakeProgId), Invoke("Number", {5}, "put"), Invoke("Number", json::array(), "get")}));
    // Closed before any answer is read, so the host may see the end of its input while the request
    // is still waiting or running.
    host.CloseInput();
    EXPECT_EQ(5, host.Receive()["results"][2]["value"]);
    EXPECT_EQ(0, host.WaitForExit(std::chrono::seconds(2)));
}

TEST_F(HostTest, AModuleIsUnloadedOnceItsLastObjectIsReleased) {
    const std::string log = dir_.File("module.log");
    // Counts the lines the module writes on unloading. A file that does not exist yet gives 0.
    const auto unloads = [&] {
        std::ifstream in(log);
        int lines = 0;
        for (std::string line; std::getline(in, line);) lines += line == "unloaded";
        return lines;
    };
    HostProcess host({"HARVEXA_FAKE_MODULE_LOG=" + log});
    // Both objects come from the same module, so releasing "a" alone must not unload it.
    const json created = host.Call(Request({Create(kFakeProgId, "a"), Create(kFakeProgId, "b"),
                                            {{"op", "release"}, {"object", "a"}}}));
    ASSERT_EQ(3u, created["results"].size()) << created.dump();
    EXPECT_EQ(0, unloads()) << "b still lives";
    // The first release takes the last object, and the second shows that the name is gone too.
    const json released = host.Call(Request({{{"op", "release"}, {"object", "b"}}, {{"op", "release"}, {"object", "b"}}}));
    EXPECT_EQ(com::E_INVALIDARG, released["results"][1]["hr"]) << "b was released already";
    // Read while the host is still running, so the line comes from unloading the module and not
    // from the end of the process.
    EXPECT_EQ(1, unloads());
    // Creating "c" loads the module a second time. It is not released, so the second line has to
    // come from the host's own end.
    host.Call(Request({Create(kFakeProgId, "c")}));
    host.CloseInput();
    ASSERT_EQ(0, host.WaitForExit(std::chrono::seconds(2)));
    EXPECT_EQ(2, unloads()) << "loaded again, and unloaded when the host ends";
}

// The default value of a menu entry's key is the page it opens; the name of the key is the text of
// the entry.
void SetMenuEntry(const std::string& name, const std::string& page) {
    const std::string key = "Software\\Microsoft\\Internet Explorer\\MenuExt\\" + name;
    ASSERT_EQ(reg::kErrorSuccess, reg::RegSetKeyValue(reg::kHkeyCurrentUser, key, "", reg::kRegSz, page.c_str(),
                                                      static_cast<std::uint32_t>(page.size() + 1)));
}

TEST_F(HostTest, BrowserEntriesAreReadAndWatched) {
    HostProcess host;
    // Starts the watch and also returns the current entries, which are empty, so later events show
    // just what this test writes.
    const json none = host.Call(Request({{{"op", "watch-browser-entries"}}}));
    EXPECT_EQ((json{{"menu", json::array()}, {"buttons", json::array()}}), none["results"][0]["value"]);

    SetMenuEntry("Harvexa: Download All Files", "/opt/h/Harvexa.html");
    SetMenuEntry("Harvexa: Download Highlighted Files", "/opt/h/HarvexaHighLighted.html");
    // Hexadecimal 10 is the 16 expected below. The other entry has no Contexts value and must be
    // reported with null.
    const std::uint32_t selection = 0x10;
    reg::RegSetKeyValue(reg::kHkeyCurrentUser,
                        "Software\\Microsoft\\Internet Explorer\\MenuExt\\Harvexa: Download Highlighted Files",
                        "Contexts", reg::kRegDword, &selection, sizeof selection);
    const std::string button = "Software\\Microsoft\\Internet Explorer\\Extensions\\{F19245CF-5ADE-49A6-BC15-76E1A81F0A4A}";
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"ButtonText", "Download"},
                                     {"Exec", "/opt/h/Harvexa"}}) {
        // Buttons are written to the local machine root and menu entries to the current user, so
        // the host must read both.
        reg::RegSetKeyValue(reg::kHkeyLocalMachine, button, name, reg::kRegSz, text.c_str(),
                            static_cast<std::uint32_t>(text.size() + 1));
    }
    const json expected = {
        {"menu",
         {{{"name", "Harvexa: Download All Files"}, {"page", "/opt/h/Harvexa.html"}, {"contexts", nullptr}},
          {{"name", "Harvexa: Download Highlighted Files"}, {"page", "/opt/h/HarvexaHighLighted.html"}, {"contexts", 16}}}},
        {"buttons",
         {{{"guid", "{F19245CF-5ADE-49A6-BC15-76E1A81F0A4A}"},
           {"values", {{"ButtonText", "Download"}, {"Exec", "/opt/h/Harvexa"}}}}}}};
    // Starts as an empty object because value() throws on JSON that is not an object.
    json event = json::object();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The registry is changed in several steps, so an event may show a state in between. The loop
    // reads on until the full state comes or time runs out.
    while (std::chrono::steady_clock::now() < deadline && event.value("value", json()) != expected) {
        event = host.Receive(std::chrono::seconds(10));
        // Receive gives null when no event came in time; leaving here lets the checks below report
        // it.
        if (!event.is_object()) break;
    }
    EXPECT_EQ("browser-entries", event["event"]);
    EXPECT_EQ(expected, event["value"]);
    // Asking directly must give the same value as the event, so both ways of reading the entries
    // agree.
    EXPECT_EQ(expected, host.Call(Request({{{"op", "browser-entries"}}}))["results"][0]["value"]);
}

}  // namespace
}  // namespace harvexa::test
