#include <QApplication>

#include <iostream>

#include "main_program/app/command_help.h"
#include "main_program/app/qt_startup_runners.h"
#include "main_program/app/startup.h"
#include "platform/program_info/program_info.h"

int main(int argc, char** argv)
{
    // Answered before anything else, so they work without a display and change no setting.
    if (const harvexa::InfoSwitch info = harvexa::FindInfoSwitch(argc, argv); info != harvexa::InfoSwitch::None) {
        return harvexa::PrintInfo(info, "Harvexa", harvexa::app::kHarvexaHelp, std::cout);
    }
    // The switch is read from the command line as given, before Qt takes out options of its own.
    const harvexa::StartupPath path = harvexa::ChooseStartupPath(argc, argv);
    QApplication application(argc, argv);
    harvexa::app::QtStartupRunners runners;
    return harvexa::app::StartHarvexa(path, runners);
}
