#pragma once
// One row per station: the spots of the same call close in frequency and time, with the spotters
// that heard it, the best signal and the number of skimmers among them, and the busted-call hint
// that compares a call heard once by a skimmer with the calls one character away. A view over the
// spots the store keeps (each spot is added with its store slot); the DX list shows the rows.
#include "skimmerspot.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>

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
    int bestSnrDb = 0; // with hasSignal
    QList<int> spots;  // the spots of the row, as the caller numbered them, oldest first
};

class StationRows
{
public:
    explicit StationRows(MergeWindows windows = {}) : windows_(windows) {}

    // Puts a spot into the row of its station, or into a new row; answers the row's index.
    int add(const RowSpot &spot, int slot);
    const std::vector<StationRow> &rows() const { return rows_; }

    // Whether a spot of this call, frequency and time belongs to the row.
    static bool joins(const StationRow &row, QByteArrayView call, double kHz, qint64 time,
                      MergeWindows windows);

    // The call a row's station probably is when its call looks busted: heard by one skimmer only
    // while a call one character away is heard by enough spotters near it. Empty otherwise; of
    // several, the one heard by the most spotters.
    QByteArray likelyCall(int row, BustRules rules) const;

private:
    MergeWindows windows_;
    std::vector<StationRow> rows_;
    QHash<QByteArray, QList<int>> rowsOfCall_;
};
