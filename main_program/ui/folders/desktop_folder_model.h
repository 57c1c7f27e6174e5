#pragma once

#include <QAbstractItemModel>
#include <QFileSystemModel>
#include <QIcon>
#include <QMultiHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace harvexa::ui {

// The folder tree's items: below an invisible desktop, Home, Desktop, Documents, Downloads,
// the file-system root and "Computer", a virtual item with no path. Below the file-system
// items their subfolders, read and watched by a QFileSystemModel and kept in step with it;
// a folder's subfolders are read when it is first expanded or looked into.
class DesktopFolderModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit DesktopFolderModel(QObject* parent = nullptr);
    ~DesktopFolderModel() override;

    // Builds the items below the desktop afresh.
    void ReloadFromDesktop();

    // The file-system path of the item ("" for "Computer" and for no item).
    QString FolderPath(const QModelIndex& index) const;
    // The item of the folder `path` (an absolute path, a final '/' allowed), reading the
    // folders on the way; an invalid index when it does not exist or lies below no item.
    QModelIndex IndexOfPath(const QString& path);
    // Reads the subfolders of the item now, so a folder created a moment ago is there.
    void RefreshChildren(const QModelIndex& index);
    // Stops following changes on disk, for a tree nobody will see again: each file made in
    // a watched folder (a job's downloads) would be an event for this process to read.
    void StopWatching();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node {
        Node* parent = nullptr;
        int row = 0;
        QString name;
        QString path;  // empty for the desktop and for "Computer"
        QIcon icon;    // the desktop items' own icons; folders take the file system's
        bool listed = false;
        std::vector<std::unique_ptr<Node>> children;
    };

    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const Node* node) const;
    Node* TopItemFor(const QString& path) const;
    Node* ChildNamed(const Node* node, const QString& name) const;
    void List(Node* node);
    void Sync(Node* node);
    void InsertChild(Node* node, int row, const QString& name);
    void RemoveChild(Node* node, int row);
    void Forget(Node* node);
    void Renumber(Node* node, int from);
    void Schedule(const QString& path);
    void SyncPending();

    QFileSystemModel source_;
    Node desktop_;
    QMultiHash<QString, Node*> listed_;
    QSet<QString> pending_;
    bool sync_posted_ = false;
};

}  // namespace harvexa::ui
