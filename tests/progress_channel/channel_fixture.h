#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/kernel_objects/shared_memory.h"
#include "shared/progress_channel/command_block.h"
#include "tests/progress_channel/scripted_peer.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// Job windows and side bars as processes of their own, and a look at the command block.
class ChannelTest : public testing::Test {
protected:
    std::unique_ptr<ScriptedPeer> StartJob(const std::string& name);
    std::unique_ptr<ScriptedPeer> StartSideBar(const std::string& name);

    // The flags as the command block holds them now; the test holds the block meanwhile, as
    // a side bar would, so its values outlive the jobs.
    CommandFlags Flags();

    TempDir dir_;

private:
    kobj::SharedMemory command_block_;
};

}  // namespace harvexa::test
