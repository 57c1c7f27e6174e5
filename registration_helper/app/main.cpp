#include <QApplication>

#include "platform/shell/known_folders.h"
#include "registration_helper/ui/done_notice.h"
#include "registration_helper/ui/tolvane_dlg.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    harvexa::registration::DoneMessageBox done;
    harvexa::registration::CTolvaneDlg dialog(harvexa::ProgramFolder(), done);
    dialog.exec();
    return 0;
}
