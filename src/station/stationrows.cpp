#include "stationrows.h"

#include "callpattern.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

qint64 hzApart(double a, double b)
{
    return std::llround(std::fabs(a - b) * 1000.0);
}

bool within(const StationRow &a, double kHz, qint64 time, int hz, int seconds)
{
    return hzApart(a.kHz, kHz) <= hz && std::llabs(a.time - time) <= seconds;
}

} // namespace

bool StationRows::joins(const StationRow &row, QByteArrayView call, double kHz, qint64 time,
                        MergeWindows windows)
{
    return windows.merges() && row.call.compare(call, Qt::CaseInsensitive) == 0 &&
           within(row, kHz, time, windows.hz, windows.seconds);
}

int StationRows::add(const RowSpot &spot, quint64 number)
{
    const QByteArray call = spot.call.toByteArray().toUpper();
    QList<int> &ofCall = rowsOfCall_[call];
    int index = -1;
    // The newest row of the call that the spot fits.
    for (qsizetype i = ofCall.size(); i-- > 0;) {
        if (joins(rows_[std::size_t(ofCall[i])], call, spot.kHz, spot.time, windows_)) {
            index = ofCall[i];
            break;
        }
    }
    if (index < 0) {
        StationRow fresh;
        fresh.call = call;
        fresh.kHz = spot.kHz;
        fresh.time = spot.time;
        fresh.latest = number;
        fresh.key = number;
        if (free_.empty()) {
            index = int(rows_.size());
            rows_.push_back(std::move(fresh));
        } else {
            index = free_.back();
            free_.pop_back();
            rows_[std::size_t(index)] = std::move(fresh);
        }
        ofCall.append(index);
    }
    StationRow &row = rows_[std::size_t(index)];
    // A spot that arrives late (a listing) joins without moving the row's time or frequency.
    if (spot.time >= row.time) {
        row.time = spot.time;
        row.kHz = spot.kHz;
        row.latest = number;
    }
    const QByteArray spotter = spot.spotter.toByteArray().toUpper();
    if (!row.spotters.contains(spotter)) {
        row.spotters.append(spotter);
        if (spot.reading.skimmer)
            ++row.skimmers;
    }
    if (spot.reading.hasSignal && (!row.hasSignal || spot.reading.snrDb > row.bestSnrDb)) {
        row.hasSignal = true;
        row.bestSnrDb = spot.reading.snrDb;
        row.best = spot.reading;
    }
    row.spots.append(number);
    row.heard_.push_back({spot.kHz, spot.time, spotter, spot.reading});
    held_.push_back({number, index});
    return index;
}

void StationRows::addUp(StationRow &row)
{
    row.spotters.clear();
    row.skimmers = 0;
    row.hasSignal = false;
    row.bestSnrDb = 0;
    row.best = {};
    row.time = 0;
    for (qsizetype i = 0; i < row.spots.size(); ++i) {
        const StationRow::Heard &heard = row.heard_[std::size_t(i)];
        if (i == 0 || heard.time >= row.time) {
            row.time = heard.time;
            row.kHz = heard.kHz;
            row.latest = row.spots[i];
        }
        if (!row.spotters.contains(heard.spotter)) {
            row.spotters.append(heard.spotter);
            if (heard.reading.skimmer)
                ++row.skimmers;
        }
        if (heard.reading.hasSignal && (!row.hasSignal || heard.reading.snrDb > row.bestSnrDb)) {
            row.hasSignal = true;
            row.bestSnrDb = heard.reading.snrDb;
            row.best = heard.reading;
        }
    }
}

int StationRows::dropOldest(bool *gone)
{
    if (gone)
        *gone = false;
    if (held_.empty())
        return -1;
    const int index = held_.front().row;
    held_.pop_front();
    StationRow &row = rows_[std::size_t(index)];
    // Spots join their rows in the order they came: the oldest held is the oldest of its row.
    row.spots.removeFirst();
    row.heard_.erase(row.heard_.begin());
    if (row.alive()) {
        addUp(row);
        return index;
    }
    const auto ofCall = rowsOfCall_.find(row.call);
    if (ofCall != rowsOfCall_.end()) {
        ofCall->removeOne(index);
        if (ofCall->isEmpty())
            rowsOfCall_.erase(ofCall);
    }
    row = StationRow{};
    free_.push_back(index);
    if (gone)
        *gone = true;
    return index;
}

int StationRows::rowOfSpot(quint64 number) const
{
    const auto at = std::lower_bound(held_.begin(), held_.end(), number,
                                     [](const Held &h, quint64 n) { return h.number < n; });
    return at != held_.end() && at->number == number ? at->row : -1;
}

QByteArray StationRows::likelyCall(int row, BustRules rules) const
{
    if (row < 0 || row >= int(rows_.size()))
        return {};
    const StationRow &suspect = rows_[std::size_t(row)];
    if (!suspect.alive() || suspect.spotters.size() != 1 || suspect.skimmers != 1)
        return {};
    // Spotters are counted per call over every row near the suspect, so the hint does not
    // depend on the merge windows: with merging off each spot is a row of its own.
    QHash<QByteArray, QSet<QByteArray>> heard;
    for (const StationRow &other : rows_) {
        if (!other.alive() || !within(other, suspect.kHz, suspect.time, rules.hz, rules.seconds))
            continue;
        if (other.call == suspect.call) {
            if (other.spotters != suspect.spotters)
                return {}; // heard by another spotter too: not a single skimmer's reading
            continue;
        }
        if (!callpattern::oneEditApart(suspect.call, other.call))
            continue;
        QSet<QByteArray> &spotters = heard[other.call];
        for (const QByteArray &spotter : other.spotters)
            spotters.insert(spotter);
    }
    QByteArray best;
    qsizetype bestCount = 0;
    for (auto it = heard.cbegin(); it != heard.cend(); ++it) {
        const qsizetype count = it.value().size();
        if (count >= rules.minSpotters &&
            (count > bestCount || (count == bestCount && it.key() < best))) {
            best = it.key();
            bestCount = count;
        }
    }
    return best;
}
