#include <QApplication>

#include "main_program/app/qt_startup_runners.h"
#include "main_program/app/startup.h"

int main(int argc, char** argv)
{
    // The switch is read from the command line as given, before Qt takes out options of its own.
    const harvexa::StartupPath path = harvexa::ChooseStartupPath(argc, argv);
    QApplication application(argc, argv);
    harvexa::app::QtStartupRunners runners;
    return harvexa::app::StartHarvexa(path, runners);
}
