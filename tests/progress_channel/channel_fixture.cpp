/*
 * Starts the channel's peers as separate processes and returns once each has logged that it is
 * ready, so a test can send commands at once and the order of its calls decides which job owns the
 * channel.
 */
#include "tests/progress_channel/channel_fixture.h"

#include "shared/channels/blocks.h"
#include "shared/channels/object_names.h"

namespace harvexa::test {

std::unique_ptr<ScriptedPeer> ChannelTest::StartJob(const std::string& name) {
    auto peer = std::make_unique<ScriptedPeer>(JOB_PEER_PATH, dir_.path(), name);
    // The first line, "owner" or "not-owner", comes after the job has opened the channel.
    EXPECT_EQ(1u, peer->WaitForLines(1).size()) << name << " did not open the channel";
    return peer;
}

std::unique_ptr<ScriptedPeer> ChannelTest::StartSideBar(const std::string& name) {
    auto peer = std::make_unique<ScriptedPeer>(SIDE_BAR_PEER_PATH, dir_.path(), name);
    EXPECT_TRUE(peer->WaitForLine("attached")) << name << " did not attach";
    return peer;
}

CommandFlags ChannelTest::Flags() {
    // Opened on first use and then kept until the fixture ends.
    if (!command_block_.IsOpen()) command_block_.Open(kCommandBlockName, sizeof(CommandBlock));
    return ReadCommandFlags(command_block_.Data());
}

}  // namespace harvexa::test
