/*
 * Shows folders as a tree below a fixed set of places, mirroring a QFileSystemModel into nodes of
 * its own. ReloadFromDesktop has to run first, as the tree is empty until then. List reads a node
 * for the first time and enters it in listed_. The source's signals only queue paths through
 * Schedule; SyncPending later runs Sync, which merges the source's folder names into the children
 * of each listed node. Indexes and listed_ hold raw Node pointers, so nodes may go only through
 * RemoveChild or a model reset.
 */
#include "main_program/ui/folders/desktop_folder_model.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <algorithm>

#include "platform/shell/known_folders.h"

namespace harvexa::ui {
namespace {

// Compares without case first and with case only on a tie, so "Music" and "music" are neighbours
// but never equal. Sync needs such a strict order to line up its two lists.
bool NameBefore(const QString& a, const QString& b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// "/data/music/" becomes "/data/music", while "/" stays as it is because the loop stops at one
// character.
QString WithoutFinalSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

// The root already ends in a slash: "/" and "usr" give "/usr", not "//usr".
QString ChildPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

struct DesktopItem {
    QString name;
    QString path;
    QIcon icon;
};

QIcon ThemeIcon(const char* name, QFileIconProvider::IconType fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QFileIconProvider().icon(fallback));
}

// The order counts: of two places with the same path the first one stays. "Computer" is added
// after the loop, because its empty path would fail the test there.
std::vector<DesktopItem> DesktopItems()
{
    const QString home = QString::fromStdString(HomeFolder());
    const QString documents = QString::fromStdString(DocumentsFolder(FolderCreation::DoNotCreate));
    std::vector<DesktopItem> candidates = {
        {QStringLiteral("Home"), home, ThemeIcon("user-home", QFileIconProvider::Folder)},
        {QStringLiteral("Desktop"), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
         ThemeIcon("user-desktop", QFileIconProvider::Desktop)},
        {QStringLiteral("Documents"), documents, ThemeIcon("folder-documents", QFileIconProvider::Folder)},
        {QStringLiteral("Downloads"), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
         ThemeIcon("folder-download", QFileIconProvider::Folder)},
        {QStringLiteral("File System"), QStringLiteral("/"), ThemeIcon("drive-harddisk", QFileIconProvider::Drive)},
    };
    std::vector<DesktopItem> items;
    QStringList seen;
    for (DesktopItem& item : candidates) {
        // Done before the comparison, so that "/data" and "/data/" count as the same place.
        item.path = WithoutFinalSlash(item.path);
        // The desktop and download folders fall back to the home itself on some systems.
        if (item.path.isEmpty() || !QFileInfo(item.path).isDir() || seen.contains(item.path)) {
            continue;
        }
        seen.append(item.path);
        items.push_back(std::move(item));
    }
    items.push_back({QStringLiteral("Computer"), QString(), ThemeIcon("computer", QFileIconProvider::Computer)});
    return items;
}

}  // namespace

DesktopFolderModel::DesktopFolderModel(QObject* parent) : QAbstractItemModel(parent)
{
    source_.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    source_.setRootPath(QStringLiteral("/"));
    // Row numbers of the source mean nothing here, since this model sorts its own children; only
    // the parent's path is passed on.
    connect(&source_, &QFileSystemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int, int) { Schedule(source_.filePath(parent)); });
    connect(&source_, &QFileSystemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int, int) { Schedule(source_.filePath(parent)); });
    connect(&source_, &QFileSystemModel::directoryLoaded, this, &DesktopFolderModel::Schedule);
    // This handler does not learn which folder changed, so it queues every listed one.
    connect(&source_, &QFileSystemModel::layoutChanged, this, [this] {
        for (auto it = listed_.cbegin(); it != listed_.cend(); ++it) {
            Schedule(it.key());
        }
    });
}

DesktopFolderModel::~DesktopFolderModel() = default;

void DesktopFolderModel::StopWatching()
{
    source_.setOption(QFileSystemModel::DontWatchForChanges, true);
}

void DesktopFolderModel::ReloadFromDesktop()
{
    beginResetModel();
    desktop_.children.clear();
    // Clearing the children has freed the nodes these entries point to, so both have to go inside
    // the same reset.
    listed_.clear();
    pending_.clear();
    for (DesktopItem& item : DesktopItems()) {
        auto node = std::make_unique<Node>();
        node->parent = &desktop_;
        node->row = static_cast<int>(desktop_.children.size());
        node->name = item.name;
        node->path = item.path;
        node->icon = item.icon;
        desktop_.children.push_back(std::move(node));
    }
    // The desktop has no path to read from; marked as listed, it answers hasChildren from its
    // children.
    desktop_.listed = true;
    endResetModel();
}

QString DesktopFolderModel::FolderPath(const QModelIndex& index) const
{
    const Node* node = NodeOf(index);
    return node == &desktop_ ? QString() : node->path;
}

QModelIndex DesktopFolderModel::IndexOfPath(const QString& path)
{
    // Removes "..", "." and doubled slashes, so the path can be compared with the items' paths as
    // plain text.
    const QString folder = WithoutFinalSlash(QDir::cleanPath(path));
    Node* node = TopItemFor(folder);
    if (node == nullptr || !QFileInfo(folder).isDir()) {
        return {};
    }
    // Makes the file-system model know every folder on the way at once.
    source_.index(folder);
    // The part below the top item: for the item "/data" and the folder "/data/music/live" it is
    // "/music/live", which gives "music" and "live". For the item itself it is empty, the loop
    // does not run and the item's own index is returned.
    const QString rest = folder.mid(node->path.size());
    const QStringList names = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        // A listed node can lag behind the source, because changes reach it only through the event
        // loop; it is synced now so that the next name can be found.
        if (!node->listed) {
            List(node);
        } else {
            Sync(node);
        }
        node = ChildNamed(node, name);
        // The folder exists on disk, yet the source may not list it; the result is then no index
        // rather than that of the nearest parent.
        if (node == nullptr) {
            return {};
        }
    }
    return IndexOf(node);
}

void DesktopFolderModel::RefreshChildren(const QModelIndex& index)
{
    Node* node = NodeOf(index);
    if (node == &desktop_ || node->path.isEmpty()) {
        return;
    }
    if (!node->listed) {
        List(node);
        return;
    }
    // A folder made a moment ago is not yet in the watched listing: ask for each new name.
    const QDir folder(node->path);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        source_.index(ChildPath(node->path, name));
    }
    Sync(node);
}

QModelIndex DesktopFolderModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = NodeOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size())) {
        return {};
    }
    // The index carries the node's address, which NodeOf reads back. Children are held by
    // unique_ptr, so the address stays the same when the vector grows or shifts.
    return createIndex(row, 0, node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex DesktopFolderModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) {
        return {};
    }
    // For a top item the parent is the desktop, which IndexOf turns into the invalid index that Qt
    // takes for the root.
    return IndexOf(NodeOf(child)->parent);
}

int DesktopFolderModel::rowCount(const QModelIndex& parent) const
{
    return static_cast<int>(NodeOf(parent)->children.size());
}

int DesktopFolderModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant DesktopFolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const Node* node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return node->name;
    case Qt::DecorationRole:
        if (!node->icon.isNull()) {
            return node->icon;
        }
        return source_.fileIcon(source_.index(node->path));
    case Qt::ToolTipRole:
        return node->path;
    default:
        return {};
    }
}

bool DesktopFolderModel::hasChildren(const QModelIndex& parent) const
{
    const Node* node = NodeOf(parent);
    if (node->listed) {
        return !node->children.empty();
    }
    // A folder not yet read claims to have children, so a view offers to expand it without a disk
    // access here. Once listed, an empty folder answers false.
    return !node->path.isEmpty();
}

// Turns false after the first reading, as later changes arrive through the source's signals.
bool DesktopFolderModel::canFetchMore(const QModelIndex& parent) const
{
    const Node* node = NodeOf(parent);
    return !node->listed && !node->path.isEmpty();
}

void DesktopFolderModel::fetchMore(const QModelIndex& parent)
{
    Node* node = NodeOf(parent);
    if (!node->listed && !node->path.isEmpty()) {
        List(node);
    }
}

// An invalid index stands for the desktop, so callers get a node in either case. An index of a
// removed node must not come here, since its pointer is used unchecked.
DesktopFolderModel::Node* DesktopFolderModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return const_cast<Node*>(&desktop_);
    }
    return static_cast<Node*>(index.internalPointer());
}

QModelIndex DesktopFolderModel::IndexOf(const Node* node) const
{
    if (node == nullptr || node == &desktop_) {
        return {};
    }
    // Relies on node->row being the node's position among its siblings, which Renumber keeps true.
    return createIndex(node->row, 0, const_cast<Node*>(node));
}

// The longest matching path wins: "/data/docs/a" lies inside "/", "/data" and "/data/docs", and
// the last is taken.
DesktopFolderModel::Node* DesktopFolderModel::TopItemFor(const QString& path) const
{
    Node* best = nullptr;
    for (const auto& item : desktop_.children) {
        const QString& root = item->path;
        if (root.isEmpty()) {
            continue;
        }
        // The added slash keeps "/data2" from counting as inside "/data". The root is tested on
        // its own, because adding a slash to it gives "//".
        const bool inside = path == root || root == QLatin1String("/") ||
                            path.startsWith(root + QLatin1Char('/'));
        if (inside && (best == nullptr || root.size() > best->path.size())) {
            best = item.get();
        }
    }
    return best;
}

DesktopFolderModel::Node* DesktopFolderModel::ChildNamed(const Node* node, const QString& name) const
{
    for (const auto& child : node->children) {
        if (child->name == name) {
            return child.get();
        }
    }
    return nullptr;
}

void DesktopFolderModel::List(Node* node)
{
    // Marked and entered before the reading starts: SyncPending finds nodes only through listed_,
    // so a later report from the source would otherwise miss this one.
    node->listed = true;
    // One path can have several nodes, such as a folder reached through Home and again through
    // File System, hence a multi-hash.
    listed_.insert(node->path, node);
    const QModelIndex source = source_.index(node->path);
    if (source_.canFetchMore(source)) {
        source_.fetchMore(source);
    }
    // Takes over what the source holds already; it reads folders in the background, and the rest
    // follows by way of directoryLoaded.
    Sync(node);
}

void DesktopFolderModel::Sync(Node* node)
{
    const QModelIndex source = source_.index(node->path);
    QStringList names;
    // An invalid index leaves the names empty, and the merge below then removes all children.
    if (source.isValid()) {
        const int count = source_.rowCount(source);
        for (int row = 0; row < count; ++row) {
            const QModelIndex child = source_.index(row, 0, source);
            if (source_.isDir(child)) {
                names.append(source_.fileName(child));
            }
        }
    }
    std::sort(names.begin(), names.end(), NameBefore);
    // The merge would make a second node for a repeated name; after sorting, equal names stand
    // side by side.
    names.erase(std::unique(names.begin(), names.end()), names.end());

    int row = 0;
    qsizetype next = 0;
    // Both lists have the same order, so one pass is enough. With children A, C and names B, C: A
    // sorts before B and is removed, B is inserted at row 0, and C matches and stays. Kept nodes
    // hold on to their own subfolders and indexes.
    while (row < static_cast<int>(node->children.size()) || next < names.size()) {
        const bool have_child = row < static_cast<int>(node->children.size());
        const bool have_name = next < names.size();
        if (have_child && have_name && node->children[static_cast<std::size_t>(row)]->name == names[next]) {
            ++row;
            ++next;
        } else if (have_child && (!have_name || NameBefore(node->children[static_cast<std::size_t>(row)]->name, names[next]))) {
            RemoveChild(node, row);
        } else {
            InsertChild(node, row, names[next]);
            ++row;
            ++next;
        }
    }
}

void DesktopFolderModel::InsertChild(Node* node, int row, const QString& name)
{
    // Qt requires the announcement before the vector changes and endInsertRows after it; the rows
    // are renumbered in between, so views never see old numbers.
    beginInsertRows(IndexOf(node), row, row);
    auto child = std::make_unique<Node>();
    child->parent = node;
    child->name = name;
    child->path = ChildPath(node->path, name);
    node->children.insert(node->children.begin() + row, std::move(child));
    Renumber(node, row);
    endInsertRows();
}

void DesktopFolderModel::RemoveChild(Node* node, int row)
{
    beginRemoveRows(IndexOf(node), row, row);
    // Has to come before the erase, which frees the whole subtree while listed_ may still point
    // into it.
    Forget(node->children[static_cast<std::size_t>(row)].get());
    node->children.erase(node->children.begin() + row);
    Renumber(node, row);
    endRemoveRows();
}

void DesktopFolderModel::Forget(Node* node)
{
    if (node->listed) {
        // Removes the pair, not the path, since another node with the same path may still be
        // listed.
        listed_.remove(node->path, node);
    }
    for (const auto& child : node->children) {
        Forget(child.get());
    }
}

void DesktopFolderModel::Renumber(Node* node, int from)
{
    // Nodes before `from` have kept their position and need no new number.
    for (std::size_t i = static_cast<std::size_t>(from); i < node->children.size(); ++i) {
        node->children[i]->row = static_cast<int>(i);
    }
}

void DesktopFolderModel::Schedule(const QString& path)
{
    // The set merges many reports for one folder into one sync. The path is cut the same way as
    // the keys of listed_, or the lookup would fail.
    pending_.insert(WithoutFinalSlash(path));
    // The file-system model may report while this model asks it for an index: catch up later.
    if (!sync_posted_) {
        sync_posted_ = true;
        QTimer::singleShot(0, this, &DesktopFolderModel::SyncPending);
    }
}

void DesktopFolderModel::SyncPending()
{
    // The flag and the set are reset before any work, so a report that arrives during a sync goes
    // into a new set and posts another round.
    sync_posted_ = false;
    const QSet<QString> paths = std::exchange(pending_, {});
    for (const QString& path : paths) {
        // A copy, because Sync can remove entries from listed_ while this loop runs. A path that
        // no node has listed gives an empty list and is dropped.
        const QList<Node*> nodes = listed_.values(path);
        for (Node* node : nodes) {
            // An earlier sync of this round may have removed the node.
            if (listed_.contains(path, node)) {
                Sync(node);
            }
        }
    }
}

}  // namespace harvexa::ui
