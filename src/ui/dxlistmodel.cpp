/*
 * Table model over a SpotStore that groups spots into station rows and shows one table row per
 * station. sync() is the driver: it drops rows whose spots the store let go, appends rows for
 * stations started by new spots, and emits dataChanged for stations that changed. order_ is kept
 * sorted by station key, so rowOfKey can binary-search it. Cell texts, colours and tooltips are
 * computed when asked from the store and the station rows; generation_ invalidates the cached
 * likely calls whenever rows or bust rules change.
 */
#include "dxlistmodel.h"

#include "codepage.h"
#include "fading.h"
#include "skimmerspot.h"
#include "stationtooltip.h"
#include "windowtexts.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using fading::blend;

} // namespace

// One heading per column, so headerData and the layout functions can index the headings by column.
static_assert(std::size(windowtexts::DxListHeadings) == spotorder::ColumnCount);

// seenEnd_ starts at the store's first serial so the first sync takes every spot the store holds.
DxListModel::DxListModel(const SpotStore &store, QObject *parent)
    : QAbstractTableModel(parent), store_(store), seenEnd_(store.firstSerial())
{
}

namespace {

// Text that does not parse, or parses to infinity or NaN, gives 0.
double kHzOf(const SpotRecord &spot)
{
    const QByteArrayView text = fieldText(spot.frequency).trimmed();
    double kHz = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kHz);
    return error == std::errc() && std::isfinite(kHz) ? kHz : 0;
}

} // namespace

// Serials the store already let go before they were seen are skipped by starting at its first
// serial. A station whose key equals the spot's serial was started by it; every other spot joined
// an existing station.
void DxListModel::takeNewSpots(std::vector<int> *started, std::vector<int> *joined)
{
    const quint64 end = store_.endSerial();
    for (quint64 serial = std::max(seenEnd_, store_.firstSerial()); serial < end; ++serial) {
        const SpotRecord &spot = store_.at(store_.slotOfSerial(serial));
        RowSpot in;
        in.call = fieldText(spot.dxCall);
        in.kHz = kHzOf(spot);
        in.time = spot.time;
        in.spotter = fieldText(spot.spotter);
        in.reading = skimmerspot::read(in.spotter, fieldText(spot.comment));
        const int station = stations_.add(in, serial);
        if (started && stations_.rows()[std::size_t(station)].key == serial)
            started->push_back(station);
        else if (joined)
            joined->push_back(station);
    }
    // max keeps seenEnd_ from going back.
    seenEnd_ = std::max(seenEnd_, end);
}

// Order matters: row removals first, with their row numbers taken from order_ before any of them;
// then appended rows; then dataChanged on row numbers of the final order_.
void DxListModel::sync(qint64 now)
{
    now_ = now;
    // The spots the store let go, oldest first: their rows shrink, or go with their last spot.
    const quint64 storeFirst = store_.firstSerial();
    std::vector<int> gone;    // model rows
    std::vector<int> touched; // station rows whose latest spot changed
    std::vector<int> counted; // station rows that only lost a spotter or a signal
    // The loop ends once the oldest number is 0 or no longer older than the store's first serial.
    while (stations_.oldestNumber() != 0 && stations_.oldestNumber() < storeFirst) {
        const int station = stations_.rowOfSpot(stations_.oldestNumber());
        const StationRow &row = stations_.rows()[std::size_t(station)];
        const quint64 key = row.key;
        // Copied before dropOldest so the comparison below sees whether the drop changed the
        // station's latest spot.
        const quint64 latest = row.latest;
        bool left = false;
        stations_.dropOldest(&left);
        if (left)
            gone.push_back(rowOfKey(key));
        else if (row.latest != latest)
            touched.push_back(station);
        else
            counted.push_back(station);
    }
    // Removed from the bottom up in runs, so each run's rows are still where they were counted.
    std::sort(gone.begin(), gone.end());
    // Example: rows {2, 3, 7} are removed as 7..7 and then 2..3, so the higher run never shifts
    // the lower one.
    while (!gone.empty()) {
        const int last = gone.back();
        int first = last;
        gone.pop_back();
        while (!gone.empty() && gone.back() == first - 1) {
            first = gone.back();
            gone.pop_back();
        }
        beginRemoveRows({}, first, last);
        order_.erase(order_.begin() + first, order_.begin() + last + 1);
        endRemoveRows();
    }

    std::vector<int> started;
    takeNewSpots(&started, &touched);
    if (!started.empty()) {
        const int at = int(order_.size());
        // Keys are serials of the spots that started the stations and serials only grow, so
        // appending keeps order_ sorted by key.
        beginInsertRows({}, at, at + int(started.size()) - 1);
        for (const int station : started)
            order_.push_back({stations_.rows()[std::size_t(station)].key, station});
        endInsertRows();
    }
    // Any change in rows makes every cached likely call stale.
    if (!started.empty() || !touched.empty() || !counted.empty())
        ++generation_;
    // A row that only lost a spotter keeps its spot's texts: only its own columns change, so a
    // sort by another column leaves it where it is.
    changed(std::move(counted), spotorder::Spotters, spotorder::Skimmers);
    changed(std::move(touched), 0, spotorder::ColumnCount - 1);
}

// Stations no longer alive or not shown are skipped; each row gets one signal even when several of
// its spots changed.
void DxListModel::changed(std::vector<int> stations, int firstColumn, int lastColumn)
{
    std::vector<int> rows;
    for (const int station : stations) {
        const StationRow &row = stations_.rows()[std::size_t(station)];
        const int at = row.alive() ? rowOfKey(row.key) : -1;
        if (at >= 0)
            rows.push_back(at);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows)
        emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}

// With no rows shown, the same windows still trigger a full rebuild from the store's first spot.
void DxListModel::setMergeWindows(MergeWindows windows)
{
    const MergeWindows now = stations_.windows();
    if (windows.hz == now.hz && windows.seconds == now.seconds && !order_.empty())
        return;
    beginResetModel();
    stations_ = StationRows(windows);
    order_.clear();
    likely_.clear();
    ++generation_;
    seenEnd_ = store_.firstSerial();
    std::vector<int> started;
    // joined is null: during a rebuild only starting spots make rows.
    takeNewSpots(&started, nullptr);
    for (const int station : started)
        order_.push_back({stations_.rows()[std::size_t(station)].key, station});
    endResetModel();
}

void DxListModel::setBustRules(BustRules rules)
{
    bust_ = rules;
    ++generation_;
}

// Binary search; relies on order_ staying sorted by key.
int DxListModel::rowOfKey(quint64 key) const
{
    const auto at = std::lower_bound(order_.begin(), order_.end(), key,
                                     [](const Shown &s, quint64 k) { return s.key < k; });
    return at != order_.end() && at->key == key ? int(at - order_.begin()) : -1;
}

int DxListModel::rowOfSpot(quint64 serial) const
{
    const int station = stations_.rowOfSpot(serial);
    return station < 0 ? -1 : rowOfKey(stations_.rows()[std::size_t(station)].key);
}

// One cache entry per station index, grown as stations are added; an entry is recomputed only when
// its generation differs from generation_.
QByteArray DxListModel::likelyCall(int row) const
{
    const int station = order_[std::size_t(row)].station;
    if (likely_.size() < stations_.rows().size())
        likely_.resize(stations_.rows().size());
    auto &[generation, call] = likely_[std::size_t(station)];
    if (generation != generation_) {
        call = stations_.likelyCall(station, bust_);
        generation = generation_;
    }
    return call;
}

QString DxListModel::tooltip(int row) const
{
    const StationRow &station = stationAt(row);
    const std::vector<TipSpot> spots = stationtooltip::storedSpots(
        store_, std::span(station.spots.constData(), std::size_t(station.spots.size())));
    return stationtooltip::text(station.call, spots, likelyCall(row));
}

// Example: 3 skimmers, best reading of unknown mode at 12 dB and speed 24 WPM gives "3: 12 dB 24
// WPM"; without a signal just "3"; with neither skimmers nor signal, empty.
QString DxListModel::skimmersText(const StationRow &row)
{
    if (row.skimmers == 0 && !row.hasSignal)
        return {};
    QStringList parts;
    if (row.hasSignal) {
        const SkimmerReading &best = row.best;
        if (best.mode != bandplan::Mode::Unknown)
            parts << QString::fromLatin1(bandplan::modeName(best.mode));
        parts << QString::number(best.snrDb) + QStringLiteral(" dB");
        if (best.speed > 0)
            parts << QString::number(best.speed) + (best.speedUnit == SkimmerReading::SpeedUnit::Bps
                                                        ? QStringLiteral(" BPS")
                                                        : QStringLiteral(" WPM"));
    }
    const QString count = QString::number(row.skimmers);
    return parts.isEmpty() ? count : count + QStringLiteral(": ") + parts.join(u' ');
}

// Every cell, but only the roles that age can change: the age text and the fading colours.
void DxListModel::setNow(qint64 now)
{
    now_ = now;
    const int rows = int(order_.size());
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, spotorder::ColumnCount - 1),
                         {Qt::DisplayRole, Qt::ForegroundRole, Qt::BackgroundRole});
}

void DxListModel::placesChanged()
{
    const int rows = int(order_.size());
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, spotorder::ColumnCount - 1));
}

// Negative limits become 0, which turns fading or hiding off; the Age header's tooltip shows both
// limits, hence the header signal.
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

// Rounds down to whole minutes and treats spots dated in the future as 0: 119 seconds is 1 minute.
qint64 DxListModel::ageMinutes(const SpotRecord &spot) const
{
    return std::max<qint64>(0, spottime::floorDiv(now_ - spot.time, 60));
}

bool DxListModel::youngEnough(int row) const
{
    // With a hide limit of 30, a spot 29 minutes old passes and one 30 minutes old does not.
    const int slot = slotAt(row);
    return slot >= 0 && (hideMinutes_ == 0 || ageMinutes(store_.at(slot)) < hideMinutes_);
}

bool DxListModel::passes(int row, const SpotFilter &filter) const
{
    const int slot = slotAt(row);
    if (slot < 0)
        return false;
    const StationRow &station = stationAt(row);
    // A skimmer station has at least one skimmer and nothing but skimmers among its spotters.
    const bool skimmer = station.skimmers > 0 && station.skimmers == station.spotters.size();
    return filter.shows(fieldText(store_.at(slot).dxCall), store_.place(slot), skimmer);
}

// Negative when row a sorts before b. Rows without a slot compare equal.
int DxListModel::compareRows(int a, int b, int sortKey) const
{
    const int sa = slotAt(a);
    const int sb = slotAt(b);
    if (sa < 0 || sb < 0)
        return 0;
    const auto threeWay = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    // Arguments swapped: more spotters sort first.
    if (sortKey == spotorder::Spotters)
        return threeWay(stationAt(b).spotters.size(), stationAt(a).spotters.size());
    // Rows with a signal first, then the stronger signal, then more skimmers.
    if (sortKey == spotorder::Skimmers) {
        const StationRow &x = stationAt(a);
        const StationRow &y = stationAt(b);
        if (x.hasSignal != y.hasSignal)
            return x.hasSignal ? -1 : 1;
        const int bySignal = threeWay(y.bestSnrDb, x.bestSnrDb);
        return bySignal ? bySignal : threeWay(y.skimmers, x.skimmers);
    }
    return spotorder::comparesPlaces(sortKey)
               ? spotorder::comparePlaces(store_.place(sa), store_.place(sb), sortKey)
               : spotorder::compare(store_.at(sa), store_.at(sb), sortKey);
}

// 0 means unfaded, 1 fully faded: a fade limit of 20 minutes and a spot 5 minutes old give 0.25;
// 20 minutes or more give 1.
double DxListModel::fade(const SpotRecord &spot) const
{
    if (fadeMinutes_ == 0)
        return 0;
    return std::min(1.0, double(ageMinutes(spot)) / fadeMinutes_);
}

int DxListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(order_.size());
}

int DxListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : spotorder::ColumnCount;
}

Qt::Alignment DxListModel::alignment(int column)
{
    const bool right = column == spotorder::Frequency || column == spotorder::Spotter ||
                       column == spotorder::CqZone || column == spotorder::Bearing ||
                       column == spotorder::Distance || column == spotorder::Age ||
                       column == spotorder::Spotters;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant DxListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end can be asked for between a removal and the view catching up.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= spotorder::ColumnCount)
        return {};
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const CellColours cell = colours(index.row(), index.column());
        const QColor &colour = role == Qt::ForegroundRole ? cell.ink : cell.mark;
        // An invalid colour becomes an empty QVariant, so the view falls back to its own palette.
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::ToolTipRole:
        return slotAt(index.row()) < 0 ? QVariant() : QVariant(tooltip(index.row()));
    case Qt::DisplayRole:
        return slotAt(index.row()) < 0 ? QVariant() : QVariant(text(index.row(), index.column()));
    default:
        return {};
    }
}

DxListModel::CellColours DxListModel::colours(int row, int column) const
{
    const int slot = slotAt(row);
    if (slot < 0)
        return {};
    const double faded = fading::towardsBase(fade(store_.at(slot)));
    // A station with an alerted spot has its call stand out on the colour of alerts, whatever its
    // need: the spots that join it later are quiet, not a reason to unmark it.
    const QColor marked = column == spotorder::DxCall && alerted(row)
                              ? alertColour()
                              : needColour(store_.place(slot).need);
    // The mark is a light colour: the text on it stays dark whatever the desktop's theme.
    if (!marked.isValid())
        return {blend(text_, base_, faded), {}};
    // Marked cells use black ink blended with the same fade as the mark.
    return {blend(QColor(Qt::black), base_, faded), blend(marked, base_, faded)};
}

QString DxListModel::text(int row, int column) const
{
    const int slot = slotAt(row);
    if (slot < 0)
        return {};
    const SpotRecord &spot = store_.at(slot);
    switch (column) {
    // A station with a likely call shows BustedMark before its spotter count.
    case spotorder::Spotters: {
        const QString count = QString::number(stationAt(row).spotters.size());
        return likelyCall(row).isEmpty()
                   ? count
                   : QString::fromLatin1(windowtexts::BustedMark) + u' ' + count;
    }
    case spotorder::Skimmers:
        return skimmersText(stationAt(row));
    case spotorder::Age:
        return ageText(now_ - spot.time);
    default:
        return spotorder::comparesPlaces(column) ? placeText(store_.place(slot), column)
                                                 : cellText(spot, column);
    }
}

QString DxListModel::placeText(const SpotPlace &place, int column) const
{
    switch (column) {
    case spotorder::Country:
        // Without a country, both the country and the CQ zone cells stay empty.
        return place.country ? QString::fromLatin1(place.country->name) : QString();
    case spotorder::Continent:
        return QString::fromLatin1(QByteArrayView(place.continent));
    case spotorder::CqZone:
        return place.country ? QString::number(place.cqZone) : QString();
    case spotorder::Bearing:
        // A negative bearing or distance shows as an empty cell.
        return place.bearing >= 0 ? QString::number(place.bearing) + u'\u00B0' : QString();
    case spotorder::Distance:
        return place.distanceKm >= 0 ? QString::number(place.distanceKm) : QString();
    case spotorder::NeedColumn:
        return QString::fromLatin1(windowtexts::NeedColumn[int(place.need)]);
    default:
        return {};
    }
}

// Only spots still in the store count; one alerted spot marks the whole station.
bool DxListModel::alerted(int row) const
{
    const QList<quint64> &spots = stationAt(row).spots;
    return std::any_of(spots.begin(), spots.end(), [this](quint64 serial) {
        const int slot = store_.slotOfSerial(serial);
        return slot >= 0 && store_.place(slot).alerted;
    });
}

QColor DxListModel::alertColour()
{
    return QColor(0xe4, 0xc4, 0xff);
}

// Worked and Unknown get an invalid colour, which colours() treats as no mark.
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
    case spotorder::Time: {
        // The text names the minute only, and the rows on screen mostly share one: the locale
        // formats it once per minute rather than once per painted row.
        const qint64 minute = spottime::floorDiv(spot.time, 60);
        // gmtText_ and gmtMinute_ are a one-entry cache; a null text means nothing formatted yet.
        if (gmtText_.isNull() || minute != gmtMinute_) {
            gmtMinute_ = minute;
            gmtText_ = gmtText(spot.time, QLocale());
        }
        return gmtText_;
    }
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
        return QVariant::fromValue(alignment(section));
    if (role == Qt::ToolTipRole) {
        if (section == spotorder::NeedColumn)
            return QString::fromLatin1(windowtexts::NeedTip);
        if (section == spotorder::Age)
            return QString::fromLatin1(windowtexts::AgeTip).arg(fadeMinutes_).arg(hideMinutes_);
        if (section == spotorder::Spotters)
            return QString::fromLatin1(windowtexts::SpottersTip);
        if (section == spotorder::Skimmers)
            return QString::fromLatin1(windowtexts::SkimmersTip);
    }
    return {};
}

// The spot time read as seconds since the epoch in UTC; the locale supplies the day and month
// names, and ">" joins date and time.
QString DxListModel::gmtText(qint64 time, const QLocale &locale)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc());
    return locale.toString(at.date(), QStringLiteral("ddd','MMM dd yy")) + u'>' +
           locale.toString(at.time(), QStringLiteral("HH':'mm"));
}

// Example: 59 seconds gives "0m", 125 minutes "2h05m", a negative age "0m".
QString DxListModel::ageText(qint64 seconds)
{
    const qint64 minutes = std::max<qint64>(0, spottime::floorDiv(seconds, 60));
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    return QString::number(minutes / 60) + u'h' +
           QString::number(minutes % 60).rightJustified(2, u'0') + u'm';
}
