#include "dxlistmodel.h"

#include "codepage.h"
#include "spotorder.h"
#include "texts.h"

#include <QDate>
#include <QTime>

#include <algorithm>

DxListModel::DxListModel(const SpotStore &store, QObject *parent)
    : QAbstractTableModel(parent), store_(store)
{
    rows_.reserve(SpotStore::Capacity);
}

void DxListModel::rebuild()
{
    beginResetModel();
    rows_.clear();
    // Newest first, so spots that compare equal show the newest on top.
    const int count = store_.count();
    for (int j = 0; j < count; ++j)
        rows_.push_back((store_.writeSlot() - 1 - j + SpotStore::Capacity) % SpotStore::Capacity);
    const int key = sortKey_;
    std::sort(rows_.begin(), rows_.end(), [this, key](int a, int b) {
        const int c = spotorder::compare(store_.at(a), store_.at(b), key);
        return c != 0 ? c < 0 : store_.serial(a) > store_.serial(b);
    });
    endResetModel();
}

void DxListModel::sortBy(int column)
{
    sortKey_ = spotorder::sortKeyFor(column);
    rebuild();
}

int DxListModel::rowOfSerial(quint64 serial) const
{
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        if (store_.serial(rows_[r]) == serial)
            return int(r);
    }
    return -1;
}

int DxListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int DxListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

namespace {
Qt::Alignment alignmentOf(int column)
{
    const bool right = column == spotorder::Frequency || column == spotorder::Spotter;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
} // namespace

QVariant DxListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= Columns)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(index.column()));
    if (role != Qt::DisplayRole)
        return {};
    return cellText(store_.at(slotAt(index.row())), index.column());
}

QString DxListModel::cellText(const SpotRecord &spot, int column) const
{
    switch (column) {
    case spotorder::DxCall:
        return QString::fromLatin1(fieldText(spot.dxCall));
    case spotorder::Frequency:
        return QString::fromLatin1(fieldText(spot.frequency));
    case spotorder::Info: {
        // The comment keeps the node's padding; shown, the padding would only force an ellipsis.
        QByteArrayView comment = fieldText(spot.comment);
        while (comment.endsWith(' '))
            comment.chop(1);
        return oemToUnicode(comment);
    }
    case spotorder::Time:
        return gmtText(spot.time, QLocale());
    case spotorder::Spotter:
        return QString::fromLatin1(fieldText(spot.spotter));
    default:
        return {};
    }
}

QVariant DxListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(texts::DxListHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(section));
    return {};
}

QString DxListModel::gmtText(const SpotTime &t, const QLocale &locale)
{
    const QDate date(t.year, t.month, t.day);
    const QTime time(t.hour, t.minute);
    // A node may send an hour or minute out of range: show the numbers as they came.
    const QString clock = time.isValid() ? locale.toString(time, QStringLiteral("HH':'mm"))
                                         : QStringLiteral("%1:%2")
                                               .arg(t.hour, 2, 10, QLatin1Char('0'))
                                               .arg(t.minute, 2, 10, QLatin1Char('0'));
    return locale.toString(date, QStringLiteral("ddd','MMM dd yy")) + u'>' + clock;
}
