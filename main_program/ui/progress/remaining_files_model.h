#pragma once

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "main_program/engine/job/remaining_files.h"
#include "main_program/ui/common/file_icon_cache.h"
#include "main_program/ui/common/paced_call.h"

namespace harvexa::ui {

// The remaining-files list as the window shows it: column 0 "File to download" (the URL,
// the file type's icon, the tick box, the URL as tip), column 1 "Size" ("Unknown" for 0).
// It mirrors the job's CRemainingFiles: rows added and removed on the job's threads reach
// it through the window's thread; a tick box the user changes goes back to the job's list.
class CRemainingFilesModel : public QAbstractTableModel, public IRemainingFilesObserver {
    Q_OBJECT

public:
    static constexpr int kSizeRole = Qt::UserRole;  // the size in bytes, as item data

    // `setTicked` passes a changed tick box on to the job's list.
    explicit CRemainingFilesModel(std::function<void(std::size_t entry, bool ticked)> setTicked,
                                  QObject* parent = nullptr);

    // On the UI thread: the rows the list holds now.
    void Reset(const std::vector<RemainingFileRow>& rows);

    // From any thread, under the job's list lock: handed to the UI thread in order.
    void RowAdded(const RemainingFileRow& row) override;
    void RowRemoved(std::size_t entry) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        std::size_t entry = 0;
        QString url;
        QString sizeText;
        std::uint64_t size = 0;
        bool ticked = true;
        int icon = -1;
    };

    // An added row, or (no row) the removal of an entry.
    struct Change {
        std::optional<Row> added;
        std::size_t entry = 0;
    };

    static Row MakeRow(const RemainingFileRow& row);
    void Queue(Change change);
    // On the UI thread: every change queued so far, in order, runs of them at once.
    void ApplyQueued();
    std::size_t AppendRun(std::vector<Change>& changes, std::size_t first);
    std::size_t RemoveRun(const std::vector<Change>& changes, std::size_t first);

    std::function<void(std::size_t, bool)> set_ticked_;
    // The job removes rows from the front: a deque does that without moving the rest.
    std::deque<Row> rows_;
    CFileIconCache icons_;

    // Changes from the job's threads wait here; one posted call takes them all, paced like the
    // window's refresh, so a burst of small files costs the list one update, not one per file.
    std::mutex queued_mutex_;
    std::vector<Change> queued_;
    bool apply_posted_ = false;
    CPacedCall paced_apply_;
};

}  // namespace harvexa::ui
