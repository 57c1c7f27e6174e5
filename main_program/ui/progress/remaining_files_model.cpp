/*
 * Feeds the remaining-files table with each file's URL, icon, tick and size. Additions and
 * removals are queued under a mutex, and one posted call asks the paced timer to apply them on the
 * model's thread. There they are replayed in order, with neighbouring changes grouped so that the
 * view gets few notifications. The rows themselves have no lock, so only the model's thread may
 * touch them. Ticks go the other way, from the view through setData to the callback given at
 * construction.
 */
#include "main_program/ui/progress/remaining_files_model.h"

#include <algorithm>

#include "main_program/ui/progress/pending_progress.h"
#include "platform/shell/byte_size.h"
#include "shared/file_names/file_name_from_url.h"

namespace harvexa::ui {
namespace {

enum Column { kFileColumn = 0, kSizeColumn = 1, kColumnCount = 2 };

}  // namespace

CRemainingFilesModel::CRemainingFilesModel(std::function<void(std::size_t, bool)> setTicked, QObject* parent)
    : QAbstractTableModel(parent),
      set_ticked_(std::move(setTicked)),
      paced_apply_(kProgressRefreshInterval, [this] { ApplyQueued(); })
{
}

// Leaves the icon unset, since RowAdded may run this off the model's thread; Reset and AppendRun
// look the icon up later.
CRemainingFilesModel::Row CRemainingFilesModel::MakeRow(const RemainingFileRow& row)
{
    return Row{row.entry, QString::fromStdString(row.url),
               row.size == 0 ? QString("Unknown") : QString::fromStdString(StrFormatByteSizeA(row.size)), row.size,
               row.ticked};
}

void CRemainingFilesModel::Reset(const std::vector<RemainingFileRow>& rows)
{
    beginResetModel();
    rows_.clear();
    for (const RemainingFileRow& row : rows) {
        rows_.push_back(MakeRow(row));
        rows_.back().icon = icons_.IconIndexFor(FileNameFromUrl(row.url));
    }
    endResetModel();
}

void CRemainingFilesModel::RowAdded(const RemainingFileRow& row)
{
    Queue(Change{MakeRow(row), row.entry});
}

void CRemainingFilesModel::RowRemoved(std::size_t entry)
{
    Queue(Change{std::nullopt, entry});
}

void CRemainingFilesModel::Queue(Change change)
{
    std::lock_guard lock(queued_mutex_);
    queued_.push_back(std::move(change));
    // One posted call covers everything queued until ApplyQueued clears the flag.
    if (apply_posted_) return;
    apply_posted_ = true;
    // The queued connection lets the caller return at once and moves the request to the model's
    // thread, where the pacing runs.
    QMetaObject::invokeMethod(this, [this] { paced_apply_.Request(); }, Qt::QueuedConnection);
}

void CRemainingFilesModel::ApplyQueued()
{
    std::vector<Change> changes;
    {
        // Emptying the queue and clearing the flag under one lock means that a change arriving
        // afterwards posts a new call and is not left behind. The rows are then changed without
        // holding up the threads that queue.
        std::lock_guard lock(queued_mutex_);
        changes.swap(queued_);
        apply_posted_ = false;
    }
    // Both run functions return an index past the one given, so the loop ends. Adds of 7 and 8
    // followed by a removal of 3 make one insertion and then one removal.
    for (std::size_t next = 0; next < changes.size();) {
        next = changes[next].added ? AppendRun(changes, next) : RemoveRun(changes, next);
    }
}

// The adds from `first` on until the next removal, as one insertion; returns where they end.
std::size_t CRemainingFilesModel::AppendRun(std::vector<Change>& changes, std::size_t first)
{
    std::size_t end = first;
    while (end < changes.size() && changes[end].added) ++end;
    const int at = static_cast<int>(rows_.size());
    // Qt wants the first and last new row, both inclusive, before the rows change: three adds to
    // five rows announce 5 to 7.
    beginInsertRows({}, at, at + static_cast<int>(end - first) - 1);
    for (std::size_t i = first; i < end; ++i) {
        Row& row = *changes[i].added;
        row.icon = icons_.IconIndexFor(FileNameFromUrl(row.url.toStdString()));
        rows_.push_back(std::move(row));
    }
    endInsertRows();
    return end;
}

// The removals from `first` on that take the list's first rows one after the other, as one
// removal; any other removal alone. Returns where they end.
std::size_t CRemainingFilesModel::RemoveRun(const std::vector<Change>& changes, std::size_t first)
{
    std::size_t front = 0;
    std::size_t end = first;
    // With rows 3, 4, 5 and removals 3, 4, 9, this stops after two; the removal of 9 is left for
    // the next round.
    while (end < changes.size() && !changes[end].added && front < rows_.size() &&
           rows_[front].entry == changes[end].entry) {
        ++front;
        ++end;
    }
    if (front > 0) {
        beginRemoveRows({}, 0, static_cast<int>(front) - 1);
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(front));
        endRemoveRows();
        return end;
    }
    // Reached when the removal does not match the first row, such as an entry from the middle of
    // the list. An entry that has no row is passed over without notifying the view.
    const std::size_t entry = changes[first].entry;
    const auto found = std::find_if(rows_.begin(), rows_.end(), [entry](const Row& row) { return row.entry == entry; });
    if (found != rows_.end()) {
        const int at = static_cast<int>(found - rows_.begin());
        beginRemoveRows({}, at, at);
        rows_.erase(found);
        endRemoveRows();
    }
    return first + 1;
}

int CRemainingFilesModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CRemainingFilesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CRemainingFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    // Answered for both columns with the raw byte count, where 0 stands for the size shown as
    // "Unknown".
    if (role == kSizeRole) return QVariant::fromValue<qulonglong>(row.size);
    if (index.column() == kSizeColumn) return role == Qt::DisplayRole ? QVariant(row.sizeText) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.url;
    case Qt::CheckStateRole:
        return row.ticked ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        return icons_.Icon(row.icon);
    default:
        return {};
    }
}

bool CRemainingFilesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != kFileColumn || role != Qt::CheckStateRole) return false;
    Row& row = rows_[static_cast<std::size_t>(index.row())];
    row.ticked = value.value<Qt::CheckState>() == Qt::Checked;
    // The row changes first, then the callback hears of it by entry number, because row positions
    // shift as files are removed.
    set_ticked_(row.entry, row.ticked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags CRemainingFilesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without this flag the view would draw the tick box but not let the user change it.
    if (index.isValid() && index.column() == kFileColumn) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant CRemainingFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == kFileColumn ? QString("File to download") : QString("Size");
}

}  // namespace harvexa::ui
