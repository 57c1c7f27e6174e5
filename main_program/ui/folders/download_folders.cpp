/*
 * Links a window's destination box with its folder tree. A selection in the tree overwrites the
 * box's text, while typed text is not carried back to the tree. The text in the box is the
 * destination: RememberFolder stores it and OpenDestinationFolder opens it. CreateNewFolder goes
 * by the tree's selection instead.
 */
#include "main_program/ui/folders/download_folders.h"

#include <QComboBox>

#include <vector>

#include "main_program/folders/destination_folder.h"
#include "main_program/folders/initial_folder.h"
#include "shared/file_names/new_folder.h"
#include "main_program/folders/recent_folders.h"
#include "platform/shell/start_program.h"
#include "main_program/ui/folders/create_folder_dlg.h"
#include "main_program/ui/folders/folder_tree.h"

namespace harvexa::ui {

// Becomes a child of the owner window and is deleted with it. The box, the tree and the messages
// are only referenced, so they must outlive its use.
CDownloadFolders::CDownloadFolders(QComboBox& destination, CFolderTree& tree, MessageBox& messages,
                                   QWidget& owner)
    : QObject(&owner), destination_(destination), tree_(tree), messages_(messages), owner_(owner)
{
    // Typing a folder changes only the text; the list holds folders of started downloads.
    destination_.setInsertPolicy(QComboBox::NoInsert);
    connect(&tree_, &CFolderTree::FolderSelectionChanged, this, &CDownloadFolders::OnTreeSelectionChanged);
}

void CDownloadFolders::FillDestinationControls()
{
    const AppProfile profile = MainProgramProfile();
    for (const std::string& folder : LoadRecentFolders(profile)) {
        destination_.addItem(QString::fromStdString(folder));
    }
    // Adding the first entry puts it into the box, so the text comes after the list.
    destination_.setEditText(QString::fromStdString(InitialDestinationText(profile)));
    tree_.ReloadFromDesktop();
}

// FillDestinationControls has to come first, since it loads the tree in which this selects.
void CDownloadFolders::SelectInitialFolder()
{
    tree_.SelectFolderPath(InitialTreeFolder(MainProgramProfile()));
}

std::string CDownloadFolders::DestinationText() const
{
    return destination_.currentText().toStdString();
}

void CDownloadFolders::RememberFolder()
{
    // Read before clear() below, which empties the box's text along with its list.
    const std::string used = DestinationText();
    std::vector<std::string> shown;
    // The entries now in the box, not the stored list, are the base for the update.
    for (int i = 0; i < destination_.count(); ++i) {
        shown.push_back(destination_.itemText(i).toStdString());
    }
    const std::vector<std::string> updated = WithFolderFirst(std::move(shown), used);
    destination_.clear();
    for (const std::string& folder : updated) {
        destination_.addItem(QString::fromStdString(folder));
    }
    destination_.setCurrentIndex(0);
    StoreRecentFolders(MainProgramProfile(), updated, used);
}

void CDownloadFolders::CreateNewFolder()
{
    const std::string parent = tree_.SelectedFolderPath();
    // "Computer" and no selection have no folder to create in.
    if (parent.empty()) {
        return;
    }
    CCreateFolderDlg dialog(CreateFolderPrompt(parent), messages_, &owner_);
    // The dialog fills Name() only when it is accepted.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::string path = NewFolderPath(parent, dialog.Name());
    // The namespace prefix is needed: inside this class the bare name means the member function,
    // which takes no path.
    switch (harvexa::CreateNewFolder(path)) {
    case NewFolderResult::Created:
        tree_.AddCreatedFolder(path);
        break;
    case NewFolderResult::AlreadyExists:
        // An existing folder is not an error; it is selected, so the user ends up where the new
        // one would have been.
        tree_.SelectFolderPath(path);
        break;
    case NewFolderResult::Failed:
        break;
    }
}

void CDownloadFolders::OpenDestinationFolder()
{
    const std::string folder = DestinationText();
    if (!folder.empty()) {
        StartProgram({"xdg-open", folder});
    }
}

void CDownloadFolders::OnTreeSelectionChanged()
{
    // Only the text changes; the list keeps its entries until RememberFolder rebuilds it.
    destination_.setEditText(QString::fromStdString(WithFinalSlash(tree_.SelectedFolderPath())));
}

}  // namespace harvexa::ui
