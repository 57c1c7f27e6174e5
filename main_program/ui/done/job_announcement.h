#pragma once

#include <cstdint>

class QWidget;

namespace harvexa::ui {

// How a download job ended, as its progress window reports it after closing.
struct FinishedJob {
    bool finished = false;  // the worker reached the end of the queue
    int filesDownloaded = 0;
    std::uint64_t bytesTransferred = 0;
};

// The end of a job: nothing when it did not finish (aborted, handed over, never started);
// otherwise the completion notice, modal, when "PopNotON" is set (default), or else the alarm,
// played to its end, when "WavNotON" is set.
void AnnounceJobEnd(const FinishedJob& job, QWidget* parent = nullptr);

}  // namespace harvexa::ui
