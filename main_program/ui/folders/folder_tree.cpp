/*
 * Shows the folder model as a tree with one selectable folder and translates between model indexes
 * and path strings for its callers. A click and a selection made in code end in the same selection
 * signal, which is passed on as FolderSelectionChanged; listeners then read the path back from the
 * tree.
 */
#include "main_program/ui/folders/folder_tree.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace harvexa::ui {

CFolderTree::CFolderTree(QWidget* parent) : QTreeView(parent)
{
    setModel(&model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // The selection, not the current item: a mouse press moves the current item before it
    // selects, so the current item's signal would read the selection of before the click.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit FolderSelectionChanged(); });
}

void CFolderTree::ReloadFromDesktop()
{
    model_.ReloadFromDesktop();
}

std::string CFolderTree::SelectedFolderPath() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return {};
    }
    return model_.FolderPath(selected.front()).toStdString();
}

bool CFolderTree::SelectFolderPath(const std::string& path)
{
    const QModelIndex index = model_.IndexOfPath(QString::fromStdString(path));
    if (!index.isValid()) {
        return false;
    }
    Select(index);
    return true;
}

void CFolderTree::AddCreatedFolder(const std::string& path)
{
    // The current item is the folder the new one was created in. Its children are read again
    // first, because the lookup by path needs the new folder in the model.
    const QModelIndex parent = currentIndex();
    model_.RefreshChildren(parent);
    expand(parent);
    SelectFolderPath(path);
}

void CFolderTree::Select(const QModelIndex& index)
{
    // Opens the ancestors only, up to the invalid index above the top level; the folder itself is
    // not expanded.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
        expand(above);
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

}  // namespace harvexa::ui
