#include "stationrows.h"

#include "asciitext.h"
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

// A text in upper case, for the usual short call in a buffer of its own (no allocation).
class UpperCase
{
public:
    explicit UpperCase(QByteArrayView text)
    {
        if (text.size() > qsizetype(sizeof small_)) {
            large_ = text.toByteArray().toUpper();
            view_ = large_;
            return;
        }
        for (qsizetype i = 0; i < text.size(); ++i)
            small_[i] = asciitext::upper(text[i]);
        view_ = QByteArrayView(small_, text.size());
    }
    UpperCase(const UpperCase &) = delete;
    UpperCase &operator=(const UpperCase &) = delete;
    QByteArrayView view() const { return view_; }
    std::string_view key() const { return {view_.data(), std::size_t(view_.size())}; }

private:
    char small_[32] = {};
    QByteArray large_;
    QByteArrayView view_;
};

} // namespace

bool StationRows::joins(const StationRow &row, QByteArrayView call, double kHz, qint64 time,
                        MergeWindows windows)
{
    return windows.merges() && row.call.compare(call, Qt::CaseInsensitive) == 0 &&
           within(row, kHz, time, windows.hz, windows.seconds);
}

int StationRows::add(const RowSpot &spot, quint64 number)
{
    const UpperCase call(spot.call);
    const auto newest = newestOfCall_.find(call.key());
    int index = -1;
    // The newest row of the call that the spot fits.
    if (newest != newestOfCall_.end()) {
        for (int i = newest->second; i >= 0; i = rows_[std::size_t(i)].olderOfCall_) {
            if (joins(rows_[std::size_t(i)], call.view(), spot.kHz, spot.time, windows_)) {
                index = i;
                break;
            }
        }
    }
    if (index < 0) {
        if (free_.empty()) {
            index = int(rows_.size());
            rows_.emplace_back();
        } else {
            index = free_.back();
            free_.pop_back();
        }
        StationRow &fresh = rows_[std::size_t(index)];
        fresh.call = call.view().toByteArray();
        fresh.kHz = spot.kHz;
        fresh.time = spot.time;
        fresh.latest = number;
        fresh.key = number;
        fresh.newerOfCall_ = -1;
        if (newest != newestOfCall_.end()) {
            fresh.olderOfCall_ = newest->second;
            rows_[std::size_t(newest->second)].newerOfCall_ = index;
            newest->second = index;
        } else {
            fresh.olderOfCall_ = -1;
            newestOfCall_.emplace(call.key(), index);
        }
    }
    StationRow &row = rows_[std::size_t(index)];
    // A spot that arrives late (a listing) joins without moving the row's time or frequency.
    if (spot.time >= row.time) {
        row.time = spot.time;
        row.kHz = spot.kHz;
        row.latest = number;
    }
    const UpperCase spotterText(spot.spotter);
    const qsizetype known = row.spotters.indexOf(spotterText.view());
    // A spotter heard before shares the row's text of its call.
    QByteArray spotter = known >= 0 ? row.spotters[known] : spotterText.view().toByteArray();
    if (known < 0) {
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
    row.heard_.push_back({spot.kHz, spot.time, std::move(spotter), spot.reading});
    held_.push_back({number, index});
    return index;
}

namespace {

// What a row counts of its spots, back to none (its lists keep their room).
void clearTally(StationRow &row)
{
    row.spotters.clear();
    row.skimmers = 0;
    row.hasSignal = false;
    row.bestSnrDb = 0;
    row.best = {};
    row.time = 0;
}

} // namespace

void StationRows::addUp(StationRow &row)
{
    clearTally(row);
    for (qsizetype i = 0; i < row.spots.size(); ++i) {
        const StationRow::Heard &heard = row.heard_[row.firstHeard_ + std::size_t(i)];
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

void StationRows::leaveCallChain(int index)
{
    StationRow &row = rows_[std::size_t(index)];
    if (row.olderOfCall_ >= 0)
        rows_[std::size_t(row.olderOfCall_)].newerOfCall_ = row.newerOfCall_;
    if (row.newerOfCall_ >= 0) {
        rows_[std::size_t(row.newerOfCall_)].olderOfCall_ = row.olderOfCall_;
    } else {
        // It was the newest row of its call.
        const auto newest = newestOfCall_.find(
            std::string_view(row.call.constData(), std::size_t(row.call.size())));
        if (newest != newestOfCall_.end()) {
            if (row.olderOfCall_ >= 0)
                newest->second = row.olderOfCall_;
            else
                newestOfCall_.erase(newest);
        }
    }
    row.olderOfCall_ = -1;
    row.newerOfCall_ = -1;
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
    ++row.firstHeard_;
    if (row.alive()) {
        // What was dropped is let go once it outweighs what is held.
        if (row.firstHeard_ >= 16 && 2 * row.firstHeard_ >= row.heard_.size()) {
            row.heard_.erase(row.heard_.begin(),
                             row.heard_.begin() + std::ptrdiff_t(row.firstHeard_));
            row.firstHeard_ = 0;
        }
        addUp(row);
        return index;
    }
    leaveCallChain(index);
    // Emptied in place: its lists keep their room for the next row that takes the index.
    row.call.clear();
    row.kHz = 0;
    clearTally(row);
    row.latest = 0;
    row.key = 0;
    row.heard_.clear();
    row.firstHeard_ = 0;
    free_.push_back(index);
    if (gone)
        *gone = true;
    return index;
}

int StationRows::rowOfSpot(quint64 number) const
{
    // The store asks for its oldest spot as it lets it go.
    if (!held_.empty() && held_.front().number == number)
        return held_.front().row;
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
