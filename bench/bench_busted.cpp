// The busted-call hint on a reverse-beacon style feed with misread calls at a known rate: how
// often it marks a misreading (hits), misses one, or marks a real station (false alarms), and what
// grouping and the hint cost per spot.
//   build/bench/bench_busted [stations] [bust-percent]     defaults 400 and 2
#include "stationrows.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>

#include <cstdio>
#include <random>

namespace {

const char *const skimmers[] = {"W3LPL-#",  "K1TTT-#",  "VE7CC-#",  "DL1ABC-#", "OH6BG-#",
                                "KM3T-#",   "G4ZFE-#",  "JA1XYZ-#", "VK2GEL-#", "ZS6AA-#",
                                "HA1VHF-#", "SM7IUN-#", "EA5WU-#",  "W6YX-#",   "N6TV-#",
                                "AC0C-#",   "DK9IP-#",  "S50ARX-#", "UA4M-#",   "PY1NB-#"};
const double bandLow[] = {1800, 3500, 7000, 10100, 14000, 18068, 21000, 24890, 28000};

QByteArray misread(const QByteArray &call, std::mt19937 &rng)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray busted = call;
    std::uniform_int_distribution<int> where(0, int(call.size()) - 1);
    std::uniform_int_distribution<int> letter(0, 35);
    switch (rng() % 3) {
    case 0: { // substitution
        const int at = where(rng);
        char c;
        do
            c = alphabet[letter(rng)];
        while (c == call[at]);
        busted[at] = c;
        break;
    }
    case 1: // insertion
        busted.insert(where(rng), alphabet[letter(rng)]);
        break;
    default: // deletion
        busted.remove(where(rng), 1);
        break;
    }
    return busted;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int stations = argc > 1 ? QByteArray(argv[1]).toInt() : 400;
    const int bustPercent = argc > 2 ? QByteArray(argv[2]).toInt() : 2;
    std::mt19937 rng(20);
    // Real stations; a tenth of them have a real twin one character away elsewhere on the band.
    struct Station {
        QByteArray call;
        double kHz;
    };
    std::vector<Station> real;
    QSet<QByteArray> realCalls;
    std::uniform_int_distribution<int> band(0, int(std::size(bandLow)) - 1);
    std::uniform_real_distribution<double> offset(0, 60);
    while (int(real.size()) < stations) {
        static const char *const prefixes[] = {"K",  "W",  "N",  "DL", "G", "F",  "JA", "VK", "PY",
                                               "EA", "OH", "SP", "UA", "I", "ZS", "LU", "VE"};
        QByteArray call =
            QByteArray(prefixes[rng() % std::size(prefixes)]) + QByteArray::number(int(rng() % 10));
        for (int letters = 1 + int(rng() % 3); letters > 0; --letters)
            call += char('A' + rng() % 26);
        if (realCalls.contains(call))
            continue;
        const double kHz = bandLow[band(rng)] + 10 + std::round(offset(rng) * 10) / 10;
        real.push_back({call, kHz});
        realCalls.insert(call);
        if (rng() % 10 == 0) {
            QByteArray twin = call;
            twin[twin.size() - 1] = twin.back() == 'A' ? 'B' : 'A';
            if (!realCalls.contains(twin)) {
                real.push_back({twin, kHz + 2 + double(rng() % 20)});
                realCalls.insert(twin);
            }
        }
    }
    // One hour of spots: each station calls CQ every few minutes and is heard by 1 to 12 skimmers.
    struct Fed {
        RowSpot spot;
        QByteArray call;
        QByteArray trueCall;
    };
    std::vector<Fed> feed;
    std::uniform_int_distribution<int> heardBy(1, 12);
    std::uniform_int_distribution<int> every(120, 600);
    std::uniform_int_distribution<int> percent(0, 99);
    for (const Station &s : real) {
        for (qint64 t = rng() % 600; t < 3600; t += every(rng)) {
            const int n = heardBy(rng);
            for (int k = 0; k < n; ++k) {
                Fed f;
                f.trueCall = s.call;
                f.call = percent(rng) < bustPercent ? misread(s.call, rng) : s.call;
                f.spot.kHz = s.kHz + double(int(rng() % 3) - 1) / 10;
                f.spot.time = t + k;
                f.spot.spotter = skimmers[rng() % std::size(skimmers)];
                f.spot.reading.skimmer = true;
                feed.push_back(f);
            }
        }
    }
    std::sort(feed.begin(), feed.end(),
              [](const Fed &a, const Fed &b) { return a.spot.time < b.spot.time; });

    // The list asks for the hint as its rows change; here once a minute of feed time for the rows
    // spotted in the last five minutes, and a row counts as marked if it ever was.
    QElapsedTimer timer;
    qint64 groupNs = 0;
    qint64 hintNs = 0;
    qint64 hintCalls = 0;
    StationRows rows;
    std::vector<QByteArray> trueCallOfRow;
    std::vector<QByteArray> guessOfRow;
    qint64 nextLook = 60;
    const auto look = [&](qint64 now) {
        timer.restart();
        for (int r = 0; r < int(rows.rows().size()); ++r) {
            if (rows.rows()[std::size_t(r)].time < now - 300 ||
                !guessOfRow[std::size_t(r)].isEmpty())
                continue;
            guessOfRow[std::size_t(r)] = rows.likelyCall(r, BustRules{});
            ++hintCalls;
        }
        hintNs += timer.nsecsElapsed();
    };
    for (std::size_t i = 0; i < feed.size(); ++i) {
        if (feed[i].spot.time >= nextLook) {
            look(nextLook);
            nextLook += 60;
        }
        feed[i].spot.call = feed[i].call;
        timer.restart();
        const int row = rows.add(feed[i].spot, int(i));
        groupNs += timer.nsecsElapsed();
        if (std::size_t(row) == trueCallOfRow.size()) {
            trueCallOfRow.push_back(feed[i].trueCall);
            guessOfRow.emplace_back();
        }
    }
    look(nextLook);
    int hits = 0, wrongGuess = 0, misses = 0, falseAlarms = 0, bustedRows = 0, realRows = 0;
    for (int r = 0; r < int(rows.rows().size()); ++r) {
        const QByteArray &likely = guessOfRow[std::size_t(r)];
        // A misreading may give another real call: it is still a misreading of this spot's station.
        const bool busted = rows.rows()[std::size_t(r)].call != trueCallOfRow[std::size_t(r)];
        (busted ? bustedRows : realRows)++;
        if (busted && likely == trueCallOfRow[std::size_t(r)])
            ++hits;
        else if (busted && !likely.isEmpty())
            ++wrongGuess;
        else if (busted)
            ++misses;
        else if (!likely.isEmpty()) {
            ++falseAlarms;
            std::printf("false alarm: %s marked as %s\n",
                        rows.rows()[std::size_t(r)].call.constData(), likely.constData());
        }
    }
    std::printf("feed: %d stations, %zu spots, %d%% of them misread\n", int(real.size()),
                feed.size(), bustPercent);
    std::printf("rows: %zu (%d of calls heard right, %d of misread calls)\n", rows.rows().size(),
                realRows, bustedRows);
    std::printf("hint: %d hits (likely call right), %d with another call, %d missed, "
                "%d false alarms on real calls\n",
                hits, wrongGuess, misses, falseAlarms);
    std::printf("cost: grouping %.2f us per spot, hint %.2f us per row asked (%lld asked)\n",
                double(groupNs) / 1000 / double(feed.size()),
                double(hintNs) / 1000 / double(qMax<qint64>(1, hintCalls)), hintCalls);
    return 0;
}
