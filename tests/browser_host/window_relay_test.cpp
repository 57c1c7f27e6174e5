// The host as the main program's way to the browser: its announced socket, the questions it
// relays to the browser as events and the answers it gives back; and the toolbar button's
// program.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/com/hresult.h"
#include "platform/kernel_objects/named_socket.h"
#include "platform/registry/registry.h"
#include "shared/identifiers/host_socket_name.h"
#include "tests/browser_host/host_process.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

using nlohmann::json;

// The calls have to be an array, which is why callers put one more pair of braces around a single
// call.
json Request(json calls) { return {{"id", "r"}, {"calls", std::move(calls)}}; }

// Pieces are numbered from 1, so a text cut in two goes as 1 of 2 and 2 of 2. The query number is
// the one the host gave in its event.
json Piece(std::int64_t query, int piece, int pieces, const std::string& text) {
    return {{"op", "window-answer"}, {"query", query}, {"piece", piece}, {"pieces", pieces}, {"text", text}};
}

// Looks at the first result only, which is enough because the requests here carry one call each.
com::HRESULT Hr(const json& answer) { return answer["results"][0]["hr"].get<com::HRESULT>(); }

std::vector<std::string> AnnouncedHosts() { return kobj::NamedSockets(ids::kBrowserHostSocketName); }

TEST(WindowRelay, RelaysAQuestionAndGivesBackTheJoinedAnswer) {
    HostProcess host;
    // With no host announced beforehand, the single entry found after the call must belong to this
    // host.
    EXPECT_TRUE(AnnouncedHosts().empty());
    ASSERT_EQ(com::S_OK, Hr(host.Call(Request({{{"op", "announce-windows"}}}))));
    const std::vector<std::string> hosts = AnnouncedHosts();
    ASSERT_EQ(1u, hosts.size());
    // The socket's name carries the host's process ID: for 4321 it ends with ".4321.socket".
    EXPECT_TRUE(hosts[0].ends_with("." + std::to_string(host.pid()) + ".socket")) << hosts[0];

    const kobj::FileDescriptor asker = kobj::ConnectNamedSocket(hosts[0]);
    ASSERT_TRUE(asker);
    // The test plays both sides: over the socket it is the main program asking, one JSON text to a
    // line, and over the host's pipe it is the browser that answers.
    ASSERT_TRUE(kobj::WriteLine(asker.get(), R"({"kind":"read-page","window":7})"));
    const json event = host.Receive();
    ASSERT_EQ("window-query", event.value("event", ""));
    EXPECT_EQ((json{{"kind", "read-page"}, {"window", 7}}), event["ask"]);
    const std::int64_t query = event["query"].get<std::int64_t>();

    // Pieces come in order, for a question that waits.
    EXPECT_EQ(com::E_INVALIDARG, Hr(host.Call(Request({Piece(query, 2, 2, "x")}))));
    // The question with the next number was not asked. Neither refused piece harms the one that
    // waits, which is still answered below.
    EXPECT_EQ(com::E_INVALIDARG, Hr(host.Call(Request({Piece(query + 1, 1, 1, "{}")}))));
    // The text is cut in the middle of the JSON object, so neither piece parses alone; the host
    // has to join them in order before it can use the answer.
    EXPECT_EQ(com::S_OK, Hr(host.Call(Request({Piece(query, 1, 2, R"({"url":"http://a/\u00fc",)")}))));
    EXPECT_EQ(com::S_OK, Hr(host.Call(Request({Piece(query, 2, 2, R"("document":null})")}))));

    const std::optional<std::string> reply = kobj::ReadLine(asker.get(), std::chrono::seconds(10));
    ASSERT_TRUE(reply);
    // The test process started the host, so its own process ID is the one reported as the
    // browser's.
    EXPECT_EQ((json{{"browser_pid", getpid()}, {"answer", {{"url", "http://a/\u00fc"}, {"document", nullptr}}}}),
              json::parse(*reply));
    // Answered: a late piece finds nothing waiting.
    EXPECT_EQ(com::E_INVALIDARG, Hr(host.Call(Request({Piece(query, 1, 1, "{}")}))));

    // The end of its input is what makes the host finish. The socket is looked for only after the
    // exit, when the host has had its chance to remove it.
    host.CloseInput();
    ASSERT_EQ(0, host.WaitForExit(std::chrono::seconds(5)));
    EXPECT_TRUE(AnnouncedHosts().empty()) << "the host takes its socket away as it ends";
}

TEST(WindowRelay, AHostNotAskedToAnnounceHasNoSocket) {
    HostProcess host;
    // An answered call proves that the host is up, so the empty list below does not merely come
    // from looking too early.
    ASSERT_EQ(com::S_OK, Hr(host.Call(Request({{{"op", "browser-entries"}}}))));
    EXPECT_TRUE(AnnouncedHosts().empty());
}

// The stored size counts the closing zero, so "Download" is written as 9 bytes. A failed ASSERT
// here leaves only this helper; the calling test goes on.
void SetButtonValue(const std::string& guid, const std::string& name, const std::string& text) {
    const std::string key = "Software\\Microsoft\\Internet Explorer\\Extensions\\" + guid;
    ASSERT_EQ(reg::kErrorSuccess, reg::RegSetKeyValue(reg::kHkeyLocalMachine, key, name, reg::kRegSz, text.c_str(),
                                                      static_cast<std::uint32_t>(text.size() + 1)));
}

TEST(ToolbarButton, StartsTheRegisteredProgramWithoutArguments) {
    TempDir dir;
    const std::string program = dir.File("program");
    const std::string record = dir.File("arguments");
    {
        std::ofstream script(program);
        // The script writes the number of its arguments, a colon and the arguments, so a start
        // without any gives "0:". It writes to a ".part" file and renames it, so that the file
        // waited for below appears only when its text is complete.
        script << "#!/bin/sh\necho \"$#:$*\" > '" << record << ".part' && mv '" << record << ".part' '" << record
               << "'\n";
    }
    ::chmod(program.c_str(), 0700);
    const std::string guid = "{F19245CF-5ADE-49A6-BC15-76E1A81F0A4A}";
    SetButtonValue(guid, "ButtonText", "Download");
    SetButtonValue(guid, "Exec", program);
    // This button has a text but no Exec value, for the refusal further down.
    SetButtonValue("{BB4BE8DC-AEA0-4C9B-9D27-6E864F6CC1C8}", "ButtonText", "Harvexa");

    HostProcess host;
    EXPECT_EQ(com::S_OK, Hr(host.Call(Request({{{"op", "run-button"}, {"guid", guid}}}))));
    // The call may return before the script has run, so the record is polled for up to ten
    // seconds. If it does not appear, the text read stays empty and the comparison with "0:"
    // fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream recorded(record);
    std::string arguments;
    std::getline(recorded, arguments);
    EXPECT_EQ("0:", arguments);

    EXPECT_EQ(com::E_INVALIDARG,
              Hr(host.Call(Request({{{"op", "run-button"}, {"guid", "{BB4BE8DC-AEA0-4C9B-9D27-6E864F6CC1C8}"}}}))))
        << "a button that names no program";
    EXPECT_EQ(com::E_INVALIDARG, Hr(host.Call(Request({{{"op", "run-button"}, {"guid", "{00000000-0000-0000-0000-000000000000}"}}}))))
        << "a button that is not registered";
    // The button is still registered and names a program, but one that cannot be started: that
    // gives E_FAIL, where the two cases above gave E_INVALIDARG. The running host picks up the
    // changed value.
    SetButtonValue(guid, "Exec", dir.File("missing"));
    EXPECT_EQ(com::E_FAIL, Hr(host.Call(Request({{{"op", "run-button"}, {"guid", guid}}}))));
}

}  // namespace
}  // namespace harvexa::test
