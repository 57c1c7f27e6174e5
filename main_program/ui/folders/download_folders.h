#pragma once

#include <QObject>

#include <string>

class QComboBox;
class QWidget;

namespace harvexa::ui {

class CFolderTree;
class MessageBox;

// The picker's destination: the editable box with its recent folders, the folder tree
// that sets it, and the commands to create and open folders.
class CDownloadFolders final : public QObject {
    Q_OBJECT
public:
    CDownloadFolders(QComboBox& destination, CFolderTree& tree, MessageBox& messages, QWidget& owner);

    // The box's text from "Browse Dir", its list from the recent folders, the tree afresh.
    void FillDestinationControls();
    // Selects the folder of the last download (else the documents folder) in the tree,
    // which sets the box's text through the selection change.
    void SelectInitialFolder();

    // The box's text as it stands, typed or put there.
    std::string DestinationText() const;
    // After a valid "Download Selected": the box's folder moves to the top of its list and
    // the list and "Browse Dir" are stored.
    void RememberFolder();

    // "Create New Folder": asks for a name and creates it in the tree's selected folder.
    void CreateNewFolder();
    // "Open Destination Folder": the system's file browser on the box's text.
    void OpenDestinationFolder();

private:
    void OnTreeSelectionChanged();

    QComboBox& destination_;
    CFolderTree& tree_;
    MessageBox& messages_;
    QWidget& owner_;
};

}  // namespace harvexa::ui
