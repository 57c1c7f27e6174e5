/*
 * Plays both ends of a named socket within the test process: listen, look the path up by name,
 * connect, accept and exchange lines. Closing a listening descriptor leaves its path in place, so
 * two tests finish with RemoveNamedSocket, while the last one expects a failed connect to clear
 * the path.
 */
#include "platform/kernel_objects/named_socket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/test_main/scoped_variable.h"

namespace harvexa::kobj {
namespace {

using namespace std::chrono_literals;

TEST(NamedSocket, ListedInItsNamespaceAndCarriesOneLineEachWay)
{
    FileDescriptor listening = ListenNamedSocket("Service", "12");
    ASSERT_TRUE(listening);
    const std::vector<std::string> found = NamedSockets("Service");
    ASSERT_EQ(1u, found.size());
    EXPECT_TRUE(NamedSockets("Servic").empty()) << "a name is matched whole";
    {
        // A std::string cannot be built from null, so HARVEXA_OBJECT_NAMESPACE has to be set
        // before this test runs.
        const std::string other = std::string(std::getenv("HARVEXA_OBJECT_NAMESPACE")) + "-other";
        test::ScopedVariable elsewhere("HARVEXA_OBJECT_NAMESPACE", other.c_str());
        EXPECT_TRUE(NamedSockets("Service").empty());
    }

    // The server needs its own thread because client and server wait for each other. A failed
    // ASSERT in here leaves only the lambda, not the test.
    std::thread server([&] {
        FileDescriptor peer = AcceptSameUser(listening.get());
        ASSERT_TRUE(peer);
        const std::optional<std::string> question = ReadLine(peer.get(), 5s);
        ASSERT_TRUE(question);
        EXPECT_TRUE(WriteLine(peer.get(), "answer to " + *question));
    });
    const FileDescriptor client = ConnectNamedSocket(found[0]);
    ASSERT_TRUE(client);
    // Too long to count on a single read or write, so both sides have to carry on until the line
    // is complete.
    const std::string long_question(300000, 'q');
    ASSERT_TRUE(WriteLine(client.get(), long_question));
    EXPECT_EQ(std::optional<std::string>("answer to " + long_question), ReadLine(client.get(), 5s));
    server.join();

    RemoveNamedSocket("Service", "12");
    EXPECT_TRUE(NamedSockets("Service").empty());
}

TEST(NamedSocket, ASilentPeerTimesOutAndAnEndedOneGivesNothing)
{
    FileDescriptor listening = ListenNamedSocket("Silent", "1");
    ASSERT_TRUE(listening);
    const FileDescriptor client = ConnectNamedSocket(NamedSockets("Silent").at(0));
    ASSERT_TRUE(client);
    FileDescriptor peer = AcceptSameUser(listening.get());
    ASSERT_TRUE(peer);
    EXPECT_EQ(std::nullopt, ReadLine(client.get(), 100ms));
    // The line is written before the peer closes, so the client must first deliver the empty line
    // and only then report the end as nullopt.
    ASSERT_TRUE(WriteLine(peer.get(), ""));
    peer.Reset();
    EXPECT_EQ(std::optional<std::string>(""), ReadLine(client.get(), 1s)) << "an empty line is a line";
    EXPECT_EQ(std::nullopt, ReadLine(client.get(), 1s));
    RemoveNamedSocket("Silent", "1");
}

TEST(NamedSocket, ASocketNobodyListensAtIsRemovedOnConnecting)
{
    std::string path;
    {
        FileDescriptor listening = ListenNamedSocket("Gone", "7");
        ASSERT_TRUE(listening);
        // The path is taken while the listener is open. The closing brace then ends the listener
        // and leaves a path that nobody serves.
        path = NamedSockets("Gone").at(0);
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << "closing does not take the name away";
    EXPECT_FALSE(ConnectNamedSocket(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace harvexa::kobj
