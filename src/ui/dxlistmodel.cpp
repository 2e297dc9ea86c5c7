#include "dxlistmodel.h"

#include "codepage.h"
#include "windowtexts.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

DxListModel::DxListModel(const SpotStore &store, QObject *parent)
    : QAbstractTableModel(parent), store_(store)
{
    rows_.reserve(SpotStore::Capacity);
    serials_.reserve(SpotStore::Capacity);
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
        const int c = key < spotorder::Country
                          ? spotorder::compare(store_.at(a), store_.at(b), key)
                          : spotorder::comparePlaces(store_.place(a), store_.place(b), key);
        return c != 0 ? c < 0 : store_.serial(a) > store_.serial(b);
    });
    serials_.clear();
    for (const int slot : rows_)
        serials_.push_back(store_.serial(slot));
    endResetModel();
}

void DxListModel::sortBy(int column)
{
    sortKey_ = spotorder::sortKeyFor(column);
    rebuild();
}

int DxListModel::rowOfSerial(quint64 serial) const
{
    for (std::size_t r = 0; r < serials_.size(); ++r) {
        if (serials_[r] == serial)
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
    return parent.isValid() ? 0 : spotorder::ColumnCount;
}

static_assert(std::size(windowtexts::DxListHeadings) == spotorder::ColumnCount);

namespace {
Qt::Alignment alignmentOf(int column)
{
    const bool right = column == spotorder::Frequency || column == spotorder::Spotter ||
                       column == spotorder::CqZone || column == spotorder::Bearing ||
                       column == spotorder::Distance;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
} // namespace

QVariant DxListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) ||
        index.column() >= spotorder::ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(index.column()));
    const int slot = slotAt(index.row());
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        const QColor marked = needColour(store_.place(slot).need);
        if (!marked.isValid())
            return {};
        // The mark is a light colour: the text on it stays dark whatever the desktop's theme.
        return role == Qt::BackgroundRole ? marked : QColor(Qt::black);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() >= spotorder::Country)
        return placeText(store_.place(slot), index.column());
    return cellText(store_.at(slot), index.column());
}

QString DxListModel::placeText(const SpotPlace &place, int column) const
{
    switch (column) {
    case spotorder::Country:
        return place.country ? QString::fromLatin1(place.country->name) : QString();
    case spotorder::Continent:
        return QString::fromLatin1(QByteArrayView(place.continent));
    case spotorder::CqZone:
        return place.country ? QString::number(place.cqZone) : QString();
    case spotorder::Bearing:
        return place.bearing >= 0 ? QString::number(place.bearing) + u'\u00B0' : QString();
    case spotorder::Distance:
        return place.distanceKm >= 0 ? QString::number(place.distanceKm) : QString();
    case spotorder::NeedColumn:
        return QString::fromLatin1(windowtexts::NeedColumn[int(place.need)]);
    default:
        return {};
    }
}

QColor DxListModel::needColour(Need need)
{
    switch (need) {
    case Need::NewCountry:
        return QColor(0xff, 0xb4, 0xb4);
    case Need::NewBand:
        return QColor(0xff, 0xd8, 0x9c);
    case Need::NewMode:
        return QColor(0xff, 0xf4, 0xa8);
    case Need::Worked:
    case Need::Unknown:
        break;
    }
    return {};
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
    if (orientation != Qt::Horizontal || section < 0 || section >= spotorder::ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(windowtexts::DxListHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(section));
    return {};
}

QString DxListModel::gmtText(qint64 time, const QLocale &locale)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc());
    return locale.toString(at.date(), QStringLiteral("ddd','MMM dd yy")) + u'>' +
           locale.toString(at.time(), QStringLiteral("HH':'mm"));
}
