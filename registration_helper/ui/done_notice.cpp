/*
 * Shows a modal box, so the calling button handler resumes only after the user closes it.
 */
#include "registration_helper/ui/done_notice.h"

#include <QMessageBox>

namespace harvexa::registration {

void DoneMessageBox::ShowDone(QWidget* owner) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tolvane"), QStringLiteral("Done"), QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace harvexa::registration
