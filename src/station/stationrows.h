#pragma once
// One row per station: the spots of the same call close in frequency and time, with the spotters
// that heard it, the best signal and the number of skimmers among them, and the busted-call hint
// that compares a call heard once by a skimmer with the calls one character away. A view over the
// spots the store keeps: each spot comes with its serial and leaves when the store lets it go.
#include "skimmerspot.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Spots join a row within these windows of its latest spot; 0 in either turns merging off.
struct MergeWindows {
    int hz = 1000;
    int seconds = 600;
    bool merges() const { return hz > 0 && seconds > 0; }
};

// When a call heard by a single skimmer is probably a misread of another: a call one character
// away heard by at least minSpotters spotters within hz and seconds of it.
struct BustRules {
    int minSpotters = 3;
    int hz = 500;
    int seconds = 300;
};

struct RowSpot {
    QByteArrayView call;
    double kHz = 0;
    qint64 time = 0;
    QByteArrayView spotter;
    SkimmerReading reading;
};

struct StationRow {
    QByteArray call;         // upper case
    double kHz = 0;          // of the latest spot
    qint64 time = 0;         // of the latest spot
    QByteArrayList spotters; // distinct, in the order they first spotted
    int skimmers = 0;        // distinct spotters that are skimmers
    bool hasSignal = false;
    int bestSnrDb = 0;    // with hasSignal
    SkimmerReading best;  // the reading with the best signal, with hasSignal
    QList<quint64> spots; // the spots of the row, as the caller numbered them, oldest first
    quint64 latest = 0;   // the spot that gave the time and frequency
    quint64 key = 0;      // the number of the spot that started the row: names it while it lives

    bool alive() const { return !spots.isEmpty(); }

private:
    friend class StationRows;
    // What the row keeps of each spot, beside `spots`, to add up again when its oldest leaves.
    struct Heard {
        double kHz;
        qint64 time;
        QByteArray spotter;
        SkimmerReading reading;
    };
    // From firstHeard_ on: the row's oldest spot leaves without moving the others.
    std::vector<Heard> heard_;
    std::size_t firstHeard_ = 0;
    // The rows of the same call, newest first: a chain through the rows' indexes (-1 ends it).
    int olderOfCall_ = -1;
    int newerOfCall_ = -1;
};

class StationRows
{
public:
    explicit StationRows(MergeWindows windows = {}) : windows_(windows) {}

    // Puts a spot into the row of its station, or into a new row; answers the row's index, which
    // stays the row's as long as it holds a spot. Numbers rise from one spot to the next.
    int add(const RowSpot &spot, quint64 number);
    // The spots leave in the order they came (the store's ring lets its oldest go). Answers the row
    // the oldest spot left, -1 when none is held; with `gone`, the row left with it.
    int dropOldest(bool *gone = nullptr);
    // The number of the oldest spot held; 0 when none.
    quint64 oldestNumber() const { return held_.empty() ? 0 : held_.front().number; }
    // The row holding a spot; -1 when it is not held.
    int rowOfSpot(quint64 number) const;
    // Every row, the ones that left (not alive()) among them, their indexes free for new rows.
    const std::vector<StationRow> &rows() const { return rows_; }
    MergeWindows windows() const { return windows_; }

    // Whether a spot of this call, frequency and time belongs to the row.
    static bool joins(const StationRow &row, QByteArrayView call, double kHz, qint64 time,
                      MergeWindows windows);

    // The call a row's station probably is when its call looks busted: heard by one skimmer only
    // while a call one character away is heard by enough spotters near it. Empty otherwise; of
    // several, the one heard by the most spotters.
    QByteArray likelyCall(int row, BustRules rules) const;

private:
    static void addUp(StationRow &row);
    void leaveCallChain(int index);

    struct Held {
        quint64 number;
        int row;
    };
    MergeWindows windows_;
    std::vector<StationRow> rows_;
    std::vector<int> free_; // rows that left, to be used again
    std::deque<Held> held_; // every spot held, oldest first
    // The newest row of every call held (upper case), looked up without a copy of the call.
    struct ViewHash {
        using is_transparent = void;
        // FNV-1a: a few cycles a byte for calls of a dozen bytes.
        std::size_t operator()(std::string_view text) const noexcept
        {
            std::size_t hash = 14695981039346656037ull;
            for (const char c : text) {
                hash ^= static_cast<unsigned char>(c);
                hash *= 1099511628211ull;
            }
            return hash;
        }
    };
    std::unordered_map<std::string, int, ViewHash, std::equal_to<>> newestOfCall_;
};
