#include "stationrows.h"

#include "callpattern.h"

#include <QSet>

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

int StationRows::add(const RowSpot &spot, int slot)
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
        index = int(rows_.size());
        ofCall.append(index);
        StationRow fresh;
        fresh.call = call;
        fresh.kHz = spot.kHz;
        fresh.time = spot.time;
        rows_.push_back(std::move(fresh));
    }
    StationRow &row = rows_[std::size_t(index)];
    // A spot that arrives late (a listing) joins without moving the row's time or frequency.
    if (spot.time >= row.time) {
        row.time = spot.time;
        row.kHz = spot.kHz;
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
    }
    row.spots.append(slot);
    return index;
}

QByteArray StationRows::likelyCall(int row, BustRules rules) const
{
    if (row < 0 || row >= int(rows_.size()))
        return {};
    const StationRow &suspect = rows_[std::size_t(row)];
    if (suspect.spotters.size() != 1 || suspect.skimmers != 1)
        return {};
    // Spotters are counted per call over every row near the suspect, so the hint does not
    // depend on the merge windows: with merging off each spot is a row of its own.
    QHash<QByteArray, QSet<QByteArray>> heard;
    for (const StationRow &other : rows_) {
        if (!within(other, suspect.kHz, suspect.time, rules.hz, rules.seconds))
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
