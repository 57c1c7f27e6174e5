#pragma once

#include <QAbstractTableModel>

#include <cstddef>

namespace harvexa {
class LinkRows;
}

namespace harvexa::ui {

class CFileIconCache;

// The picker's list: column 0 the URL with its tick box and file-type icon, column 1 the
// "Size" text. Shows the rows of a LinkRows; rows appended there appear in one batch on
// ShowAppendedRows, changes made by any thread appear on the window's thread soon after.
class LinkListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    LinkListModel(LinkRows& rows, const CFileIconCache& icons, QObject* parent = nullptr);
    ~LinkListModel() override;

    void ShowAppendedRows();
    void ShowChangedRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    LinkRows& rows_;
    const CFileIconCache& icons_;
    std::size_t shown_ = 0;
};

}  // namespace harvexa::ui
