/*
 * Lays out a small window with three buttons and an about item, and connects them to their
 * actions. The two registration handlers do their work directly on the window's thread, then show
 * the notice and return once it has been answered.
 */
#include "registration_helper/ui/tolvane_dlg.h"

#include <cstdio>

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "registration_helper/artwork/artwork.h"
#include "registration_helper/core/extension_instruction.h"
#include "registration_helper/core/register_all.h"
#include "registration_helper/ui/dialog_units.h"
#include "registration_helper/ui/done_notice.h"
#include "registration_helper/ui/tolvane_about_dlg.h"

namespace harvexa::registration {

// The notice is held by reference, so the caller must keep it alive as long as the dialog. The
// folder is moved into the member, so later code reads program_folder_.
CTolvaneDlg::CTolvaneDlg(std::string program_folder, DoneNotice& done, QWidget* parent)
    : QDialog(parent), program_folder_(std::move(program_folder)), done_(done) {
    setWindowTitle(QStringLiteral("Register Download Harvexa"));
    setFixedSize(DialogUnitsToPixels(0, 0, 172, 29).size());
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(artwork::TolvaneIcon(size)));
    setWindowIcon(icon);

    connect(AddButton(QStringLiteral("Register All"), kRegisterAllId, 7), &QPushButton::clicked, this,
            &CTolvaneDlg::OnRegisterAll);
    connect(AddButton(QStringLiteral("Unreg All"), kUnregAllId, 61), &QPushButton::clicked, this,
            &CTolvaneDlg::OnUnregAll);
    // Quit takes the same reject path as the Escape key.
    connect(AddButton(QStringLiteral("Quit"), kQuitId, 115), &QPushButton::clicked, this, &QDialog::reject);
    SetUpAboutItem();
}

// The x positions 7, 61 and 115 leave 4 units between buttons 50 wide, and the last ends at 165, 7
// short of the window's 172.
QPushButton* CTolvaneDlg::AddButton(const QString& text, int id, int x) {
    auto* button = new QPushButton(text, this);
    button->setProperty("controlId", id);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then start
    // a registration.
    button->setAutoDefault(false);
    button->setGeometry(DialogUnitsToPixels(x, 7, 50, 14));
    return button;
}

void CTolvaneDlg::SetUpAboutItem() {
    // X11 gives no access to the title bar's menu: the window's own context menu stands in.
    auto* about = new QAction(QStringLiteral("&About Tolvane..."), this);
    about->setProperty("controlId", kAboutCommand);
    connect(about, &QAction::triggered, this, [this] {
        CTolvaneAboutDlg box(this);
        box.exec();
    });
    addAction(about);
    // With this policy Qt builds the context menu from the window's own actions, so the addAction
    // above is what makes the item appear.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CTolvaneDlg::OnRegisterAll() {
    RegisterAll(program_folder_);
    // For a user who started Tolvane from a terminal: the browser needs the extension once.
    std::printf("%s\n", ExtensionInstruction(program_folder_).c_str());
    // Flushed before the box blocks; otherwise redirected output could stay in the buffer until
    // the box is closed.
    std::fflush(stdout);
    done_.ShowDone(this);
}

void CTolvaneDlg::OnUnregAll() {
    UnregisterAll(program_folder_);
    done_.ShowDone(this);
}

}  // namespace harvexa::registration
