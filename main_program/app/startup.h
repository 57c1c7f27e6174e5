#pragma once

#include "shared/settings/startup_switch.h"

namespace harvexa::app {

// What each start-up path runs; each returns once its window (or mail) is done with.
class IStartupRunners {
public:
    virtual ~IStartupRunners() = default;
    virtual void RunAboutBox() = 0;
    virtual void RunTellAFriend() = 0;
    virtual void RunLinkPicker() = 0;
};

// The program's start-up: migrates an older version's settings if that has not been done
// yet, whatever the path, then runs the one window of `path`; the program ends after it.
// The exit code.
int StartHarvexa(StartupPath path, IStartupRunners& runners);

}  // namespace harvexa::app
