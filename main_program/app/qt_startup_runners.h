#pragma once

#include "main_program/app/startup.h"
#include "main_program/ui/common/qt_message_box.h"

namespace harvexa::app {

// The real windows of each start-up path.
class QtStartupRunners final : public IStartupRunners {
public:
    void RunAboutBox() override;
    void RunTellAFriend() override;
    void RunLinkPicker() override;

private:
    ui::QtMessageBox messages_;
};

}  // namespace harvexa::app
