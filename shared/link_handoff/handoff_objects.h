#pragma once

#include <atomic>
#include <cstdint>

#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/kernel_objects/shared_memory.h"
#include "shared/channels/blocks.h"

namespace harvexa {

// Our own objects beside "ApplicationKDownSharedMemLinksEx". Writers take the mutex for a
// whole transfer, so two of them never share one. The block holds the number of the current
// transfer: a reader of an earlier transfer that has not yet seen Active drop to 0 sees the
// number change and leaves the next writer's links to that writer's reader.
inline constexpr char kHandoffWriterMutexName[] = "HarvexaLinkHandoffWriter";
inline constexpr char kHandoffTransferBlockName[] = "HarvexaLinkHandoffTransfer";

// How long the writer waits for the reader to take one link.
inline constexpr std::uint32_t kLinkTakenWaitMs = 10000;
// How late the reader notices the end of a transfer.
inline constexpr std::uint32_t kLinkReadyPollMs = 20;

// The block, the two events and the transfer number, opened together.
class CHandoffObjects {
public:
    // Creates or opens all of them; false (and nothing left open) when one cannot be had.
    bool Open();
    void Close();

    LinkHandoffBlock& Block() const { return *static_cast<LinkHandoffBlock*>(block_.Data()); }
    kobj::AutoResetEvent& LinkReady() { return link_ready_; }
    kobj::AutoResetEvent& LinkTaken() { return link_taken_; }

    // Active is read by one process while another writes it.
    std::atomic_ref<std::uint32_t> Active() const {
        return std::atomic_ref<std::uint32_t>(*static_cast<std::uint32_t*>(block_.Data()));
    }
    std::atomic_ref<std::uint32_t> TransferNumber() const {
        return std::atomic_ref<std::uint32_t>(*static_cast<std::uint32_t*>(transfer_.Data()));
    }

private:
    kobj::SharedMemory block_;
    kobj::SharedMemory transfer_;
    kobj::AutoResetEvent link_ready_;
    kobj::AutoResetEvent link_taken_;
};

}  // namespace harvexa
