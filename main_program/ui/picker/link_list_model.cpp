/*
 * Presents the link rows to a table view while keeping its own count of the rows the view has been
 * told about. Appended rows stay unseen until ShowAppendedRows raises that count, and changes to
 * known rows are announced as one range. A change made on another thread reaches the view through
 * a queued call, so the model's signals are sent on its own thread.
 */
#include "main_program/ui/picker/link_list_model.h"

#include <QMetaObject>

#include "main_program/picker/link_rows.h"
#include "main_program/ui/common/file_icon_cache.h"

namespace harvexa::ui {
namespace {

constexpr int kUrlColumn = 0;
constexpr int kSizeColumn = 1;

}  // namespace

LinkListModel::LinkListModel(LinkRows& rows, const CFileIconCache& icons, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), icons_(icons)
{
    // The notifier may run on a thread that changes the rows, so it only posts; ShowChangedRows
    // then runs from the event loop of the model's thread.
    rows_.SetChangeNotifier([this] {
        QMetaObject::invokeMethod(this, &LinkListModel::ShowChangedRows, Qt::QueuedConnection);
    });
}

LinkListModel::~LinkListModel()
{
    // The notifier captures this model, and the rows outlive it, so it is taken out before the
    // model goes.
    rows_.SetChangeNotifier({});
}

void LinkListModel::ShowAppendedRows()
{
    const std::size_t count = rows_.Count();
    if (count == shown_) {
        return;
    }
    // Qt wants the first and last new row, both inclusive, before the count changes: with 3 rows
    // shown and 5 present, rows 3 to 4 are inserted.
    beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(count - 1));
    shown_ = count;
    endInsertRows();
}

void LinkListModel::ShowChangedRows()
{
    const auto changed = rows_.TakeChangedRange();
    // The range may reach rows not yet announced, which the view must not hear of. With 5 rows
    // shown, a change of rows 3 to 8 is cut to 3 to 4, and one starting at row 5 is dropped.
    if (!changed || shown_ == 0 || changed->first >= shown_) {
        return;
    }
    const std::size_t last = std::min(changed->last, shown_ - 1);
    emit dataChanged(index(static_cast<int>(changed->first), kUrlColumn),
                     index(static_cast<int>(last), kSizeColumn));
}

int LinkListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_);
}

int LinkListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LinkListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shown_) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    if (index.column() == kUrlColumn) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return QString::fromStdString(rows_.Url(row));
        case Qt::CheckStateRole:
            return rows_.Ticked(row) ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole:
            return icons_.Icon(rows_.Icon(row));
        default:
            return {};
        }
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return QString::fromStdString(rows_.SizeText(row));
    }
    return {};
}

bool LinkListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != kUrlColumn || role != Qt::CheckStateRole) {
        return false;
    }
    // Only a full Qt::Checked ticks the row; another state value unticks it.
    rows_.SetTicked(static_cast<std::size_t>(index.row()),
                    static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags LinkListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kUrlColumn) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant LinkListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == kUrlColumn ? QStringLiteral("File to download") : QStringLiteral("Size");
}

}  // namespace harvexa::ui
