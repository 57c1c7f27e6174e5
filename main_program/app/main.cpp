#include <QApplication>

#include <iostream>

#include "main_program/app/command_help.h"
#include "main_program/app/qt_startup_runners.h"
#include "main_program/app/startup.h"
#include "platform/program_info/program_info.h"
#include "platform/shell/display_check.h"

namespace {

constexpr int kNoDisplay = 2;

}  // namespace

int main(int argc, char** argv)
{
    // Answered before anything else, so they work without a display and change no setting.
    if (const harvexa::InfoSwitch info = harvexa::FindInfoSwitch(argc, argv); info != harvexa::InfoSwitch::None) {
        return harvexa::PrintInfo(info, "Harvexa", harvexa::app::kHarvexaHelp, std::cout);
    }
    // Without this, Qt would end the program with a message about its platform plugins.
    if (const std::string problem = harvexa::DisplayProblem(); !problem.empty()) {
        std::cerr << "Harvexa needs a display to show its windows on, and there is none: " << problem << ".\n";
        return kNoDisplay;
    }
    // The switch is read from the command line as given, before Qt takes out options of its own.
    const harvexa::StartupPath path = harvexa::ChooseStartupPath(argc, argv);
    QApplication application(argc, argv);
    harvexa::app::QtStartupRunners runners;
    return harvexa::app::StartHarvexa(path, runners);
}
