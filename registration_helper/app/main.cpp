/*
 * Answers an information switch on the terminal, or else shows the registration dialog until it
 * closes. The steps run from least to most demanding: the switches need no display, the display is
 * checked next, and only then is Qt started.
 */
#include <iostream>

#include <QApplication>

#include "platform/program_info/program_info.h"
#include "platform/shell/display_check.h"
#include "platform/shell/known_folders.h"
#include "registration_helper/app/tolvane_help.h"
#include "registration_helper/core/extension_instruction.h"
#include "registration_helper/ui/done_notice.h"
#include "registration_helper/ui/tolvane_dlg.h"

namespace {

constexpr int kNoDisplay = 2;

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = harvexa::ProgramFolder();
    // Answered before anything else, so they work without a display.
    if (const harvexa::InfoSwitch info = harvexa::FindInfoSwitch(argc, argv); info != harvexa::InfoSwitch::None) {
        // The instruction carries no line end of its own, so one is added here.
        const std::string help =
            std::string(harvexa::registration::kTolvaneHelp) + harvexa::registration::ExtensionInstruction(folder) + "\n";
        return harvexa::PrintInfo(info, "Tolvane", help, std::cout);
    }
    // Without this, Qt would end the program with a message about its platform plugins.
    if (const std::string problem = harvexa::DisplayProblem(); !problem.empty()) {
        std::cerr << "Tolvane needs a display to show its dialog on, and there is none: " << problem << ".\n";
        return kNoDisplay;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    // The dialog keeps a reference to this notice, so it is declared first and destroyed last.
    harvexa::registration::DoneMessageBox done;
    harvexa::registration::CTolvaneDlg dialog(folder, done);
    dialog.exec();
    // The dialog's result is ignored: every way of closing it counts as success.
    return 0;
}
