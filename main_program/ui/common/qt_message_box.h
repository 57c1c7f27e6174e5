#pragma once

#include "main_program/ui/common/message_box.h"

namespace harvexa::ui {

// The real boxes: a QMessageBox run modally on the UI thread.
class QtMessageBox final : public MessageBox {
public:
    void ShowOk(QWidget* owner, MessageCaption caption, const std::string& text,
                MessageIcon icon = MessageIcon::Default) override;
};

}  // namespace harvexa::ui
