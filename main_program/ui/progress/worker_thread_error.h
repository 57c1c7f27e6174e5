#pragma once

class QWidget;

namespace harvexa::ui {

class MessageBox;

// The box of a job whose threads could not be created: "Couldn't create worker thread!"
// with the error icon, in the class library's manner.
void ShowWorkerThreadError(MessageBox& boxes, QWidget* owner);

}  // namespace harvexa::ui
