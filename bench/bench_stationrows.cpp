// What one spot costs the DX list's rows per station when the store is full: the new spot added
// to its row and the store's oldest spot dropped from its row, with 499 spots held. Two feeds: a
// node's (every DX call new, as the demo node sends them under a flood) and a reverse-beacon
// network's (120 stations, each heard in turn by 25 skimmers, so rows hold many spots).
#include "stationrows.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

struct Spot {
    QByteArray call;
    QByteArray spotter;
    double kHz;
    qint64 time;
    SkimmerReading reading;
};

Spot nodeSpot(int i)
{
    static const char *spotters[] = {"G0AAA", "W3LPL-2", "DL1ABC", "EA8/DL1AB", "K1TTT", "JA1XYZ"};
    return {"K" + QByteArray::number(i, 36).toUpper(),
            spotters[i / 3 % 6],
            7000.0 + (i * 7919 % 3000) / 10.0,
            1'800'000'000 + i / 1000,
            {}};
}

Spot skimmerSpot(int i)
{
    const int station = i % 120;
    SkimmerReading reading;
    reading.skimmer = true;
    reading.hasSignal = true;
    reading.snrDb = 5 + i % 30;
    return {"K" + QByteArray::number(station) + "XY",
            "SK" + QByteArray::number(i / 120 % 25) + "-#",
            7000 + (station % 3) * 7000 + station * 0.4, 1'800'000'000 + i / 20, reading};
}

void cost(const char *name, Spot (*make)(int))
{
    constexpr int Held = 499;
    constexpr int Timed = 200000;
    std::vector<Spot> spots;
    spots.reserve(Held + Timed);
    for (int i = 0; i < Held + Timed; ++i)
        spots.push_back(make(i));
    qint64 best = 0;
    for (int round = 0; round < 5; ++round) {
        StationRows rows;
        const auto add = [&](int i) {
            const Spot &s = spots[std::size_t(i)];
            rows.add(RowSpot{s.call, s.kHz, s.time, s.spotter, s.reading}, quint64(i) + 1);
        };
        for (int i = 0; i < Held; ++i)
            add(i);
        QElapsedTimer timer;
        timer.start();
        for (int i = Held; i < Held + Timed; ++i) {
            add(i);
            rows.dropOldest();
        }
        const qint64 ns = timer.nsecsElapsed();
        best = best == 0 ? ns : std::min(best, ns);
    }
    std::printf("%s: %.0f ns per spot added and oldest dropped (best of 5 rounds of %d)\n", name,
                double(best) / Timed, Timed);
}

} // namespace

int main()
{
    cost("station_rows_node_feed", nodeSpot);
    cost("station_rows_skimmer_feed", skimmerSpot);
    return 0;
}
