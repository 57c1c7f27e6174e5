#pragma once

#include "main_program/ui/picker/job_window.h"

namespace harvexa::ui {

class MessageBox;

// The real job window: the progress window runs the job, then the completion notice or
// the alarm announces its end.
class ProgressJobWindow final : public IJobWindow {
public:
    explicit ProgressJobWindow(MessageBox& messages) : messages_(messages) {}

    void RunJob(QWidget* picker, std::vector<QueueEntry> entries) override;

private:
    MessageBox& messages_;
};

}  // namespace harvexa::ui
