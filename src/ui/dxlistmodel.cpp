#include "dxlistmodel.h"

#include "codepage.h"
#include "skimmerspot.h"
#include "windowtexts.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

// A fully faded row keeps this much of its own colour: still readable, plainly old.
constexpr double FadedShare = 0.45;

QColor blend(const QColor &from, const QColor &to, double share)
{
    const auto mix = [share](int a, int b) { return int(a + (b - a) * share + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

Qt::Alignment alignmentOf(int column)
{
    const bool right = column == spotorder::Frequency || column == spotorder::Spotter ||
                       column == spotorder::CqZone || column == spotorder::Bearing ||
                       column == spotorder::Distance || column == spotorder::Age;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

static_assert(std::size(windowtexts::DxListHeadings) == spotorder::ColumnCount);

DxListModel::DxListModel(const SpotStore &store, QObject *parent)
    : QAbstractTableModel(parent), store_(store), first_(store.firstSerial())
{
}

void DxListModel::sync(qint64 now)
{
    now_ = now;
    // The rows of spots the store let go: they are the oldest, at the top of the source rows.
    const quint64 storeFirst = store_.firstSerial();
    if (storeFirst > first_ && rows_ > 0) {
        const int gone = int(std::min<quint64>(storeFirst - first_, quint64(rows_)));
        beginRemoveRows({}, 0, gone - 1);
        first_ += quint64(gone);
        rows_ -= gone;
        endRemoveRows();
    }
    if (rows_ == 0)
        first_ = std::max(first_, storeFirst);
    const quint64 end = store_.endSerial();
    if (end > endSerial()) {
        const int added = int(end - endSerial());
        beginInsertRows({}, rows_, rows_ + added - 1);
        rows_ += added;
        endInsertRows();
    }
}

void DxListModel::setNow(qint64 now)
{
    now_ = now;
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, spotorder::ColumnCount - 1),
                         {Qt::DisplayRole, Qt::ForegroundRole, Qt::BackgroundRole});
}

void DxListModel::placesChanged()
{
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, spotorder::ColumnCount - 1));
}

void DxListModel::setAgeLimits(int fadeMinutes, int hideMinutes)
{
    fadeMinutes_ = std::max(0, fadeMinutes);
    hideMinutes_ = std::max(0, hideMinutes);
    emit headerDataChanged(Qt::Horizontal, spotorder::Age, spotorder::Age);
    setNow(now_);
}

void DxListModel::setFadeColours(const QColor &text, const QColor &base)
{
    text_ = text;
    base_ = base;
}

int DxListModel::rowOfSerial(quint64 serial) const
{
    return serial >= first_ && serial < endSerial() ? int(serial - first_) : -1;
}

qint64 DxListModel::ageMinutes(const SpotRecord &spot) const
{
    return std::max<qint64>(0, spottime::floorDiv(now_ - spot.time, 60));
}

bool DxListModel::youngEnough(int row) const
{
    const int slot = slotAt(row);
    return slot >= 0 && (hideMinutes_ == 0 || ageMinutes(store_.at(slot)) < hideMinutes_);
}

bool DxListModel::passes(int row, const SpotFilter &filter) const
{
    const int slot = slotAt(row);
    if (slot < 0)
        return false;
    const SpotRecord &spot = store_.at(slot);
    const bool skimmer =
        filter.hideSkimmers &&
        skimmerspot::read(fieldText(spot.spotter), fieldText(spot.comment)).skimmer;
    return filter.shows(fieldText(spot.dxCall), store_.place(slot), skimmer);
}

int DxListModel::compareRows(int a, int b, int sortKey) const
{
    const int sa = slotAt(a);
    const int sb = slotAt(b);
    if (sa < 0 || sb < 0)
        return 0;
    return spotorder::comparesPlaces(sortKey)
               ? spotorder::comparePlaces(store_.place(sa), store_.place(sb), sortKey)
               : spotorder::compare(store_.at(sa), store_.at(sb), sortKey);
}

double DxListModel::fade(const SpotRecord &spot) const
{
    if (fadeMinutes_ == 0)
        return 0;
    return std::min(1.0, double(ageMinutes(spot)) / fadeMinutes_);
}

int DxListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DxListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : spotorder::ColumnCount;
}

QVariant DxListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= spotorder::ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(index.column()));
    const int slot = slotAt(index.row());
    if (slot < 0)
        return {};
    const SpotRecord &spot = store_.at(slot);
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        const double faded = fade(spot) * (1 - FadedShare);
        const SpotPlace &place = store_.place(slot);
        // An alerted spot's call stands out on the colour of alerts, whatever its need.
        const QColor marked = place.alerted && index.column() == spotorder::DxCall
                                  ? alertColour()
                                  : needColour(place.need);
        // The mark is a light colour: the text on it stays dark whatever the desktop's theme.
        if (role == Qt::ForegroundRole)
            return blend(marked.isValid() ? QColor(Qt::black) : text_, base_, faded);
        if (!marked.isValid())
            return {};
        return blend(marked, base_, faded);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == spotorder::Age)
        return ageText(now_ - spot.time);
    if (spotorder::comparesPlaces(index.column()))
        return placeText(store_.place(slot), index.column());
    return cellText(spot, index.column());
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

QColor DxListModel::alertColour()
{
    return QColor(0xe4, 0xc4, 0xff);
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
    case Need::Unconfirmed:
        return QColor(0xc8, 0xdc, 0xff);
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
    if (role == Qt::ToolTipRole) {
        if (section == spotorder::NeedColumn)
            return QString::fromLatin1(windowtexts::NeedTip);
        if (section == spotorder::Age)
            return QString::fromLatin1(windowtexts::AgeTip).arg(fadeMinutes_).arg(hideMinutes_);
    }
    return {};
}

QString DxListModel::gmtText(qint64 time, const QLocale &locale)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc());
    return locale.toString(at.date(), QStringLiteral("ddd','MMM dd yy")) + u'>' +
           locale.toString(at.time(), QStringLiteral("HH':'mm"));
}

QString DxListModel::ageText(qint64 seconds)
{
    const qint64 minutes = std::max<qint64>(0, spottime::floorDiv(seconds, 60));
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    return QString::number(minutes / 60) + u'h' +
           QString::number(minutes % 60).rightJustified(2, u'0') + u'm';
}
