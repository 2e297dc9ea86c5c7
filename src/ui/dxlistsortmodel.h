#pragma once
// The DX list's rows as the view shows them: the rows of DxListModel that are young enough, in the
// order of the chosen column (its own order, or the reverse), and among rows that compare equal
// the one with the newest arrival first, and only those the operator's filter lets through. Used by
// DxListWindow.
#include "dxlistmodel.h"
#include "spotfilter.h"

#include <QSortFilterProxyModel>

class DxListSortModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit DxListSortModel(DxListModel &spots, QObject *parent = nullptr);
    const DxListModel &spots() const { return spots_; }

    // Orders the rows by a column: its own order (the newest spots first for the time columns,
    // names and numbers ascending for the others), or the reverse.
    void sortBy(int column, bool reversed);
    int sortedColumn() const { return sortColumn(); }
    bool reversed() const { return sortOrder() == Qt::DescendingOrder; }
    // The key the rows are compared by (a click on "GMT" sorts by the key of "Info").
    int sortKey() const { return spotorder::sortKeyFor(sortColumn()); }

    // The key of a row (see DxListModel::keyAt), and the row of a key; -1 when it is not shown.
    quint64 keyAt(int row) const;
    int rowOfKey(quint64 key) const;
    // The serial of the latest spot of a row.
    quint64 serialAt(int row) const;
    // The row showing the station the spot with this serial belongs to; -1 when it shows none.
    int rowOfSpot(quint64 serial) const;
    // The store slot of the spot a row shows; -1 when it has left the store.
    int slotAt(int row) const;

    // The rows the filter lets through; the spots stay in the store and in the model.
    void setFilter(const SpotFilter &filter);
    const SpotFilter &filter() const { return filter_; }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    DxListModel &spots_;
    SpotFilter filter_;
};
