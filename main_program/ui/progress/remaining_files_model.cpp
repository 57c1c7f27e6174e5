#include "main_program/ui/progress/remaining_files_model.h"

#include <algorithm>

#include "platform/shell/byte_size.h"
#include "shared/file_names/file_name_from_url.h"

namespace harvexa::ui {
namespace {

enum Column { kFileColumn = 0, kSizeColumn = 1, kColumnCount = 2 };

}  // namespace

CRemainingFilesModel::CRemainingFilesModel(std::function<void(std::size_t, bool)> setTicked, QObject* parent)
    : QAbstractTableModel(parent), set_ticked_(std::move(setTicked))
{
}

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
    QMetaObject::invokeMethod(this, [this, added = MakeRow(row)] { Append(added); }, Qt::QueuedConnection);
}

void CRemainingFilesModel::RowRemoved(std::size_t entry)
{
    QMetaObject::invokeMethod(this, [this, entry] { Remove(entry); }, Qt::QueuedConnection);
}

void CRemainingFilesModel::Append(Row row)
{
    const int at = static_cast<int>(rows_.size());
    row.icon = icons_.IconIndexFor(FileNameFromUrl(row.url.toStdString()));
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void CRemainingFilesModel::Remove(std::size_t entry)
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [entry](const Row& row) { return row.entry == entry; });
    if (found == rows_.end()) return;
    const int at = static_cast<int>(found - rows_.begin());
    beginRemoveRows({}, at, at);
    rows_.erase(found);
    endRemoveRows();
}

int CRemainingFilesModel::rowCount(const QModelIndex& parent) const
{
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
    set_ticked_(row.entry, row.ticked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags CRemainingFilesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == kFileColumn) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant CRemainingFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == kFileColumn ? QString("File to download") : QString("Size");
}

}  // namespace harvexa::ui
