/*
 * Builds a fixed-size box with an icon, two lines of text and an OK button that closes it. The
 * positions are in dialog units, and each child belongs to the dialog, which deletes it.
 */
#include "registration_helper/ui/tolvane_about_dlg.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "registration_helper/artwork/artwork.h"
#include "registration_helper/ui/dialog_units.h"

namespace harvexa::registration {

CTolvaneAboutDlg::CTolvaneAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Tolvane"));
    // Only the size is used: 235 by 55 units become 353 by 89 pixels.
    setFixedSize(DialogUnitsToPixels(0, 0, 235, 55).size());

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(artwork::TolvaneIcon(32)));
    // This is 32 by 33 pixels, just enough for the 32-pixel icon unscaled.
    icon->setGeometry(DialogUnitsToPixels(11, 17, 21, 20));
    auto* version = new QLabel(QStringLiteral("Tolvane Version 1.0"), this);
    version->setGeometry(DialogUnitsToPixels(40, 10, 119, 8));
    auto* notice = new QLabel(QStringLiteral("Copyright (C) KorvoComputers"), this);
    notice->setGeometry(DialogUnitsToPixels(40, 25, 119, 8));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setProperty("controlId", 1);
    ok->setDefault(true);
    ok->setGeometry(DialogUnitsToPixels(178, 7, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace harvexa::registration
