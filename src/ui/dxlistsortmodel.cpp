/*
 * Orders and filters DxListModel's rows for the view, holding that model by reference as its
 * source. Sorting goes through the model's compareRows with the key sortKey() derives from the
 * column, and ties go to the newer serial. Rows are admitted by age first and then by the
 * operator's filter. Key, serial and slot lookups turn proxy rows into source rows and back.
 */
#include "dxlistsortmodel.h"

DxListSortModel::DxListSortModel(DxListModel &spots, QObject *parent)
    : QSortFilterProxyModel(parent), spots_(spots)
{
    setSourceModel(&spots_);
    // Re-sorts and re-filters as the source's rows change, so each sync shows up in order without
    // another sort call.
    setDynamicSortFilter(true);
    sort(spotorder::DxCall, Qt::AscendingOrder);
}

void DxListSortModel::sortBy(int column, bool reversed)
{
    sort(column, reversed ? Qt::DescendingOrder : Qt::AscendingOrder);
}

quint64 DxListSortModel::keyAt(int row) const
{
    return spots_.keyAt(mapToSource(index(row, 0)).row());
}

int DxListSortModel::rowOfKey(quint64 key) const
{
    const int source = spots_.rowOfKey(key);
    // A row the filter hides maps to an invalid index, whose row is -1.
    return source < 0 ? -1 : mapFromSource(spots_.index(source, 0)).row();
}

quint64 DxListSortModel::serialAt(int row) const
{
    return spots_.serialAt(mapToSource(index(row, 0)).row());
}

int DxListSortModel::rowOfSpot(quint64 serial) const
{
    const int source = spots_.rowOfSpot(serial);
    return source < 0 ? -1 : mapFromSource(spots_.index(source, 0)).row();
}

int DxListSortModel::slotAt(int row) const
{
    const QModelIndex source = mapToSource(index(row, 0));
    return source.isValid() ? spots_.slotAt(source.row()) : -1;
}

bool DxListSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int c = spots_.compareRows(left.row(), right.row(), sortKey());
    if (c != 0)
        return c < 0;
    // Equal spots: the newest arrival first, so the order is total and a new spot shows on top
    // of its equals.
    return spots_.serialAt(left.row()) > spots_.serialAt(right.row());
}

void DxListSortModel::setFilter(const SpotFilter &filter)
{
    if (filter == filter_)
        return;
    filter_ = filter;
    // Only rows are tested again; the columns stay as they are.
    invalidateRowsFilter();
}

bool DxListSortModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // An open filter skips the per-row check, but age still hides rows.
    return spots_.youngEnough(sourceRow) && (filter_.isOpen() || spots_.passes(sourceRow, filter_));
}
