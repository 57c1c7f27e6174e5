#pragma once

#include <cstdint>
#include <string>

#include "main_program/engine/job/queue_entry.h"
#include "main_program/engine/transfer/credential_prompt.h"
#include "main_program/engine/transfer/progress_sink.h"
#include "main_program/engine/transfer/status_window.h"
#include "main_program/engine/transfer/transfer_control.h"

namespace harvexa {

// How one entry's download ended, as the job counts it.
struct EntryFetchResult {
    enum class Outcome { Done, Skipped, Failed, Aborted };
    Outcome outcome = Outcome::Failed;
    std::uint64_t bytes = 0;  // done: the bytes the file received
    std::string reason;       // failed: the text for the error log
};

struct EntryFetch {
    const QueueEntry& entry;  // URL, referer and the final local path
    bool resume = false;      // the policy asked to continue an existing file
    ProgressSink& progress;
    StatusWindow* status_window = nullptr;
    TransferControl& control;
    CredentialPrompt* credential_prompt = nullptr;
};

// Fetches one entry the way the settings say, read now: "Download Type" 1, and every
// "file://" URL, through the system downloader; otherwise the built-in transfer with the
// "Proxy Type" choice, resuming only when a file exists at the local path at this moment.
EntryFetchResult FetchEntry(const EntryFetch& fetch);

}  // namespace harvexa
