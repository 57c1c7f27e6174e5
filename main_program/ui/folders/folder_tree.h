#pragma once

#include <QTreeView>

#include <string>

#include "main_program/ui/folders/desktop_folder_model.h"

namespace harvexa::ui {

// The destination folder chooser: the desktop's folders with the theme's icons, kept up to
// date as folders change on disk.
class CFolderTree final : public QTreeView {
    Q_OBJECT
public:
    explicit CFolderTree(QWidget* parent = nullptr);

    void ReloadFromDesktop();
    // The selected folder's path, without a final '/' (except "/"); "" when nothing is
    // selected or the item has no file-system path.
    std::string SelectedFolderPath() const;
    // Expands the tree down to `path`, scrolls it into view and selects it. False, with the
    // selection as it was, when the folder does not exist.
    bool SelectFolderPath(const std::string& path);
    // Reads the selected folder's subfolders again, expands it and selects its new child
    // `path`.
    void AddCreatedFolder(const std::string& path);

    DesktopFolderModel& Folders() { return model_; }

signals:
    // The selection moved to another item (or to none).
    void FolderSelectionChanged();

private:
    void Select(const QModelIndex& index);

    DesktopFolderModel model_;
};

}  // namespace harvexa::ui
