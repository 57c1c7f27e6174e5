/*
 * Checks, for each kind of named object, what separate processes see of each other: who created an
 * object, when it ceases to exist, and which processes share its name. Each test has a peer and
 * this process open the same name in a set order and reads from "created", "opened" or Created
 * whether the object was already there. The last test lets several peers open and close one name
 * together and then looks for leftover files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel_objects/object_files.h"
#include "tests/kernel_objects/any_object.h"
#include "tests/kernel_objects/peer_process.h"

namespace harvexa::test {
namespace {

enum class Ending { Close, Exit, Kill };

void End(PeerProcess& peer, Ending ending) {
    switch (ending) {
        // The peer gives up its hold but goes on running, unlike in the other two cases.
        case Ending::Close: ASSERT_EQ("ok", peer.Ask("close")); break;
        case Ending::Exit: peer.EndNormally(); break;
        case Ending::Kill: peer.Kill(); break;
    }
}

TEST(CrossProcess, CreateOrOpenTellsWhoWasFirst) {
    for (const Kind kind : kAllKinds) {
        SCOPED_TRACE(KindLabel(kind));
        {
            PeerProcess peer;
            EXPECT_EQ("created", peer.Ask(PeerOpenCommand(kind, "First")));
            // Peer and object both leave at the end of this block, so the Open after it has to
            // create the object anew, and the next peer finds it there.
            AnyObject here;
            ASSERT_TRUE(here.Open(kind, "First"));
            EXPECT_FALSE(here.Created());
        }
        AnyObject here;
        ASSERT_TRUE(here.Open(kind, "First"));
        EXPECT_TRUE(here.Created());
        PeerProcess peer;
        EXPECT_EQ("opened", peer.Ask(PeerOpenCommand(kind, "First")));
    }
}

TEST(CrossProcess, ObjectIsCreatedAgainOnceEveryHolderHasGone) {
    struct Case { const char* label; Ending ending; };
    const Case kCases[] = {{"closed", Ending::Close}, {"exited", Ending::Exit}, {"killed", Ending::Kill}};
    for (const Kind kind : kAllKinds) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(KindLabel(kind)) + ", holder " + c.label);
            PeerProcess peer;
            ASSERT_EQ("created", peer.Ask(PeerOpenCommand(kind, "Again")));
            End(peer, c.ending);
            AnyObject here;
            ASSERT_TRUE(here.Open(kind, "Again"));
            EXPECT_TRUE(here.Created());
        }
    }
}

TEST(CrossProcess, NamespacesKeepEqualNamesApart) {
    const std::string own = std::getenv("HARVEXA_OBJECT_NAMESPACE");
    for (const Kind kind : kAllKinds) {
        SCOPED_TRACE(KindLabel(kind));
        // The prefix gives this peer a namespace that differs from the one this process uses.
        PeerProcess elsewhere("other-" + own);
        ASSERT_EQ("created", elsewhere.Ask(PeerOpenCommand(kind, "Isolated")));
        AnyObject here;
        ASSERT_TRUE(here.Open(kind, "Isolated"));
        EXPECT_TRUE(here.Created());
        // Started without a namespace of its own, this peer shares the one of this process and
        // finds the object.
        PeerProcess alongside;
        EXPECT_EQ("opened", alongside.Ask(PeerOpenCommand(kind, "Isolated")));
    }
}

TEST(CrossProcess, StartedProgramsDoNotInheritHolds) {
    for (const Kind kind : kAllKinds) {
        SCOPED_TRACE(KindLabel(kind));
        AnyObject here;
        ASSERT_TRUE(here.Open(kind, "NotInherited"));
        // Started during the hold and kept alive past Close. Had it inherited the hold, the object
        // would still exist and the second Open would report Created as false.
        PeerProcess started_while_held;
        here.Close();
        ASSERT_TRUE(here.Open(kind, "NotInherited"));
        EXPECT_TRUE(here.Created());
    }
}

TEST(CrossProcess, ConcurrentOpeningAndClosingNeverFails) {
    constexpr int kPeers = 4;
    std::vector<std::unique_ptr<PeerProcess>> peers;
    for (int i = 0; i < kPeers; ++i) peers.push_back(std::make_unique<PeerProcess>());
    // Every command goes out before the first answer is read, so the peers work on the same name
    // at the same time.
    for (auto& peer : peers) peer->Send("churn Churned 300");
    for (auto& peer : peers) EXPECT_EQ("ok", peer->Answer());
    // Once all peers are done, none of the three files behind the block may remain.
    const kobj::ObjectFileNames files = kobj::FileNamesFor(kobj::ObjectKind::SharedMemory, "Churned");
    for (const std::string& file : {files.data, files.holders, files.guard}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(std::filesystem::exists(kobj::ObjectDirectoryPath() + "/" + file));
    }
}

}  // namespace
}  // namespace harvexa::test
