/*
 * Builds the about box once in its constructor: an icon beside three lines of text, with an OK
 * button below that closes the dialog.
 */
#include "main_program/ui/common/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "main_program/ui/common/control_id.h"

namespace harvexa::ui {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Download Harvexa"));

    auto* icon = new QLabel(this);
    // The pixmap may come out smaller than 32 by 32, as QIcon does not scale a smaller image up.
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("folder-download")).pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("Download Harvexa Version 2.2"), this);
    auto* maker = new QLabel(QStringLiteral("Copyright (C) KorvoComputers"), this);
    auto* purpose = new QLabel(QStringLiteral("Downloads the files of a web page in one go."), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The id goes on the button itself, so FindControl(dialog, 1) finds it rather than the button
    // box.
    SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(maker);
    texts->addWidget(purpose);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The size is fixed last, because the hint depends on everything the layout holds.
    setFixedSize(sizeHint());
}

}  // namespace harvexa::ui
