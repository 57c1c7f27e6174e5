/*
 * Puts the fixed worker-thread error text in an OK box of the caller's MessageBox, owned by the
 * given widget.
 */
#include "main_program/ui/progress/worker_thread_error.h"

#include "main_program/engine/job/job_texts.h"
#include "main_program/ui/common/message_box.h"

namespace harvexa::ui {

void ShowWorkerThreadError(MessageBox& boxes, QWidget* owner)
{
    boxes.ShowOk(owner, MessageCaption::ApplicationName, kWorkerThreadError, MessageIcon::Error);
}

}  // namespace harvexa::ui
