/*
 * Migrates the stored settings, then passes control to the one runner of the chosen path. Runners
 * report nothing back, so the result is 0 even when the mail program did not start.
 */
#include "main_program/app/startup.h"

#include "shared/settings/settings_migration.h"

namespace harvexa::app {

int StartHarvexa(StartupPath path, IStartupRunners& runners)
{
    MigrateSettingsIfNeeded();
    switch (path) {
    case StartupPath::AboutBox:
        runners.RunAboutBox();
        break;
    case StartupPath::TellAFriend:
        runners.RunTellAFriend();
        break;
    case StartupPath::LinkPicker:
        runners.RunLinkPicker();
        break;
    }
    return 0;
}

}  // namespace harvexa::app
