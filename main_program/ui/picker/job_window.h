#pragma once

#include <vector>

#include "main_program/engine/job/queue_entry.h"

class QWidget;

namespace harvexa::ui {

// Runs a download job for the picker: the progress window, modal, with the job's entries,
// and once it has closed the end-of-job announcement (completion notice or alarm).
class IJobWindow {
public:
    virtual ~IJobWindow() = default;

    // Returns when the progress window has closed and the announcement is over. `picker` is
    // hidden by then and owns the windows shown.
    virtual void RunJob(QWidget* picker, std::vector<QueueEntry> entries) = 0;
};

}  // namespace harvexa::ui
