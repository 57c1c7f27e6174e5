#pragma once

// The browser windows as the running hosts tell of them: every host the extension keeps open
// announces itself with a named socket; each question is one connection to it, answered by
// the extension (docs/page-grab.md).

#include <sys/types.h>

#include "main_program/page_grab/browser_view.h"

namespace harvexa {

class HostBrowserWindows final : public IBrowserWindows {
public:
    // `foreground_process` owns the desktop's foreground window (0: none), noted once, when
    // the program started.
    explicit HostBrowserWindows(pid_t foreground_process) : foreground_process_(foreground_process) {}

    // One window per running browser: the one it last had the focus in.
    std::vector<std::unique_ptr<IBrowserWindow>> Windows() override;

private:
    pid_t foreground_process_;
};

}  // namespace harvexa
