// One row per station: spots of a call join within the frequency and time windows and start a new
// row outside them, the row keeps its spotters, best signal and skimmer count, and the busted-call
// hint marks a single skimmer's misreading but not a real station one character away.
#include "stationrows.h"

#include <QTest>

namespace {

// "CALL kHz seconds SPOTTER [comment...]", the fields of a spot as a test writes them.
struct Spot {
    QByteArray call;
    double kHz = 0;
    qint64 time = 0;
    QByteArray spotter;
    QByteArray comment;
};

Spot spotOf(const QByteArray &line)
{
    const QList<QByteArray> f = line.split(' ');
    Spot spot;
    spot.call = f.value(0);
    spot.kHz = f.value(1).toDouble();
    spot.time = f.value(2).toLongLong();
    spot.spotter = f.value(3);
    spot.comment = f.mid(4).join(' ');
    return spot;
}

StationRows rowsOf(const QByteArrayList &lines, MergeWindows windows, QList<int> *placed = nullptr)
{
    StationRows rows(windows);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Spot spot = spotOf(lines[i]);
        RowSpot in;
        in.call = spot.call;
        in.kHz = spot.kHz;
        in.time = spot.time;
        in.spotter = spot.spotter;
        in.reading = skimmerspot::read(spot.spotter, spot.comment);
        const int row = rows.add(in, quint64(i));
        if (placed)
            placed->append(row);
    }
    return rows;
}

} // namespace

class TestStationRows : public QObject
{
    Q_OBJECT

private slots:
    void grouping_data()
    {
        QTest::addColumn<QByteArrayList>("spots");
        QTest::addColumn<int>("hz");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("same call, same place")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "VP8PJ 14025.1 60 W3LPL-#"} << 1000 << 600
            << QList<int>{0, 0};
        QTest::newRow("frequency window edge")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "VP8PJ 14026.0 0 K1TTT"} << 1000 << 600
            << QList<int>{0, 0};
        QTest::newRow("just outside the frequency window")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "VP8PJ 14026.1 0 K1TTT"} << 1000 << 600
            << QList<int>{0, 1};
        QTest::newRow("time window edge")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "VP8PJ 14025.0 600 K1TTT"} << 1000 << 600
            << QList<int>{0, 0};
        QTest::newRow("just later than the time window")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "VP8PJ 14025.0 601 K1TTT"} << 1000 << 600
            << QList<int>{0, 1};
        // The window follows the row's latest spot: a station spotted every 8 minutes stays one.
        QTest::newRow("window follows the latest spot")
            << QByteArrayList{"VP8PJ 14025.0 0 A1AA", "VP8PJ 14025.0 480 B1BB",
                              "VP8PJ 14025.0 960 C1CC"}
            << 1000 << 600 << QList<int>{0, 0, 0};
        QTest::newRow("band change")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "VP8PJ 7025.0 30 K1TTT",
                              "VP8PJ 14025.2 60 W3LPL"}
            << 1000 << 600 << QList<int>{0, 1, 0};
        QTest::newRow("other call")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "VP8PK 14025.0 0 G3SXW"} << 1000 << 600
            << QList<int>{0, 1};
        QTest::newRow("call case ignored")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "vp8pj 14025.0 0 K1TTT"} << 1000 << 600
            << QList<int>{0, 0};
        QTest::newRow("frequency window off")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "VP8PJ 14025.0 0 K1TTT"} << 0 << 600
            << QList<int>{0, 1};
        QTest::newRow("time window off")
            << QByteArrayList{"VP8PJ 14025.0 0 G3SXW", "VP8PJ 14025.0 0 K1TTT"} << 1000 << 0
            << QList<int>{0, 1};
        // A listed spot from before the row joins it (the node's listing arrives out of order).
        QTest::newRow("older spot joins")
            << QByteArrayList{"VP8PJ 14025.0 600 G3SXW", "VP8PJ 14025.3 300 K1TTT"} << 1000 << 600
            << QList<int>{0, 0};
        // Of two rows of the call, the spot joins the one it fits.
        QTest::newRow("drifting station")
            << QByteArrayList{"VP8PJ 14025.0 0 A1AA", "VP8PJ 14027.0 10 B1BB",
                              "VP8PJ 14026.9 20 C1CC", "VP8PJ 14025.2 30 D1DD"}
            << 1000 << 600 << QList<int>{0, 1, 1, 0};
    }
    void grouping()
    {
        QFETCH(QByteArrayList, spots);
        QFETCH(int, hz);
        QFETCH(int, seconds);
        QList<int> placed;
        rowsOf(spots, MergeWindows{hz, seconds}, &placed);
        QTEST(placed, "rows");
    }

    void rowKeepsItsSpotters()
    {
        QList<int> placed;
        const StationRows rows =
            rowsOf({"VP8PJ 14025.0 0 W3LPL-# CW 12 dB 25 WPM CQ",
                    "VP8PJ 14025.1 60 K1TTT-# CW 31 dB 25 WPM CQ",
                    "VP8PJ 14025.0 90 W3LPL-# CW 18 dB 25 WPM CQ", "VP8PJ 14025.2 120 G3SXW loud",
                    "VP8PJ 14024.9 100 DL1ABC-# CW -3 dB 25 WPM CQ"},
                   {}, &placed);
        QCOMPARE(rows.rows().size(), std::size_t(1));
        const StationRow &row = rows.rows().front();
        QCOMPARE(row.call, QByteArray("VP8PJ"));
        QCOMPARE(row.spotters, (QByteArrayList{"W3LPL-#", "K1TTT-#", "G3SXW", "DL1ABC-#"}));
        QCOMPARE(row.skimmers, 3);
        QVERIFY(row.hasSignal);
        QCOMPARE(row.bestSnrDb, 31);
        // The latest spot gives the time and frequency, whatever order they came in.
        QCOMPARE(row.time, qint64(120));
        QCOMPARE(row.kHz, 14025.2);
        QCOMPARE(row.spots, (QList<quint64>{0, 1, 2, 3, 4}));
    }

    void negativeSignalsCompare()
    {
        const StationRows rows = rowsOf(
            {"JA1XX 14074.0 0 K1TTT-# FT8 -18 dB", "JA1XX 14074.0 30 W3LPL-# FT8 -7 dB"}, {});
        QCOMPARE(rows.rows().front().bestSnrDb, -7);
    }

    void bustedHint_data()
    {
        QTest::addColumn<QByteArrayList>("spots");
        QTest::addColumn<int>("suspect"); // the index of the spot whose row is asked
        QTest::addColumn<QByteArray>("likely");
        const QByteArrayList heard = {"DL1ABC 14025.0 0 W3LPL-# CW 20 dB 25 WPM",
                                      "DL1ABC 14025.1 30 K1TTT-# CW 22 dB 25 WPM",
                                      "DL1ABC 14025.0 60 VE7CC-# CW 15 dB 25 WPM"};
        QTest::newRow("substitution")
            << (heard + QByteArrayList{"DL1ABD 14025.0 90 OH6BG-# CW 9 dB 25 WPM"}) << 3
            << QByteArray("DL1ABC");
        QTest::newRow("deletion") << (heard + QByteArrayList{"DL1AC 14025.1 90 OH6BG-# CW 9 dB"})
                                  << 3 << QByteArray("DL1ABC");
        QTest::newRow("insertion") << (heard + QByteArrayList{"DL1ABCC 14024.9 90 OH6BG-# CW 9 dB"})
                                   << 3 << QByteArray("DL1ABC");
        QTest::newRow("at 0.5 kHz") << (heard + QByteArrayList{"DL1ABD 14025.5 90 OH6BG-# CW 9 dB"})
                                    << 3 << QByteArray("DL1ABC");
        // Two real stations one character apart on different frequencies: no hint.
        QTest::newRow("other frequency")
            << (heard + QByteArrayList{"DL1ABD 14026.2 90 OH6BG-# CW 9 dB"}) << 3 << QByteArray();
        QTest::newRow("other band")
            << (heard + QByteArrayList{"DL1ABD 7025.0 90 OH6BG-# CW 9 dB"}) << 3 << QByteArray();
        QTest::newRow("much later")
            << (heard + QByteArrayList{"DL1ABD 14025.0 400 OH6BG-# CW 9 dB"}) << 3 << QByteArray();
        // Two spotters of the good call are not enough.
        QTest::newRow("too few spotters")
            << QByteArrayList{heard[0], heard[1], "DL1ABD 14025.0 90 OH6BG-# CW 9 dB"} << 2
            << QByteArray();
        // The same skimmer three times is one spotter.
        QTest::newRow("one skimmer thrice") << QByteArrayList{"DL1ABC 14025.0 0 W3LPL-# CW 9 dB",
                                                              "DL1ABC 14025.0 10 W3LPL-# CW 9 dB",
                                                              "DL1ABC 14025.0 20 W3LPL-# CW 9 dB",
                                                              "DL1ABD 14025.0 30 OH6BG-# CW 9 dB"}
                                            << 3 << QByteArray();
        // Heard by an operator, not a skimmer: the operator is trusted.
        QTest::newRow("human spotter")
            << (heard + QByteArrayList{"DL1ABD 14025.0 90 G3SXW"}) << 3 << QByteArray();
        // Heard by two skimmers: two independent readings agree.
        QTest::newRow("two skimmers")
            << (heard + QByteArrayList{"DL1ABD 14025.0 90 OH6BG-# CW 9 dB",
                                       "DL1ABD 14025.0 95 KM3T-# CW 9 dB"})
            << 3 << QByteArray();
        QTest::newRow("two characters apart")
            << (heard + QByteArrayList{"DL1AXD 14025.0 90 OH6BG-# CW 9 dB"}) << 3 << QByteArray();
        // The well-heard call itself is never the busted one.
        QTest::newRow("the good call")
            << (heard + QByteArrayList{"DL1ABD 14025.0 90 OH6BG-# CW"}) << 0 << QByteArray();
    }
    void bustedHint()
    {
        QFETCH(QByteArrayList, spots);
        QFETCH(int, suspect);
        QList<int> placed;
        const StationRows rows = rowsOf(spots, {}, &placed);
        QTEST(rows.likelyCall(placed[suspect], BustRules{}), "likely");
    }

    // The store lets its oldest spots go: a row adds up what is left of it (spotters, skimmers,
    // best signal, latest spot) and leaves with its last spot, its index free for a new row.
    void spotsLeave_data()
    {
        QTest::addColumn<int>("dropped");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("spotters");
        QTest::addColumn<int>("skimmers");
        QTest::addColumn<int>("bestSnr"); // -99: no signal
        QTest::addColumn<double>("kHz");
        QTest::addColumn<quint64>("latest");
        QTest::newRow("none") << 0 << 2 << 4 << 2 << 30 << 14025.3 << quint64(3);
        QTest::newRow("the strongest skimmer's spot")
            << 1 << 2 << 3 << 1 << 12 << 14025.3 << quint64(3);
        QTest::newRow("a spotter heard again stays")
            << 2 << 2 << 3 << 1 << 12 << 14025.3 << quint64(3);
        QTest::newRow("then it goes") << 3 << 2 << 2 << 1 << 12 << 14025.3 << quint64(3);
        QTest::newRow("the latest by time: the listing's older spot is the latest now")
            << 4 << 2 << 1 << 0 << -99 << 14025.0 << quint64(5);
        QTest::newRow("the other station's row leaves")
            << 5 << 1 << 1 << 0 << -99 << 14025.0 << quint64(5);
    }
    void spotsLeave()
    {
        QFETCH(int, dropped);
        QFETCH(int, rows);
        // Spots 0 to 5; spot 5 came late from a listing, with an older time than spot 3's.
        StationRows station =
            rowsOf({"K1ABC 14025.0 0 W3LPL-# CW 30 dB", "K1ABC 14025.1 60 DL1ABC",
                    "K1ABC 14025.2 90 DL1ABC", "K1ABC 14025.3 120 VE7CC-# CW 12 dB",
                    "OH2XX 7010.0 130 OH6BG-#", "K1ABC 14025.0 100 G4AAA"},
                   {});
        for (int i = 0; i < dropped; ++i) {
            bool left = true;
            QCOMPARE(station.dropOldest(&left), i == 4 ? 1 : 0);
            QCOMPARE(left, i == 4);
        }
        QCOMPARE(station.oldestNumber(), quint64(dropped));
        int alive = 0;
        for (const StationRow &row : station.rows())
            alive += row.alive() ? 1 : 0;
        QCOMPARE(alive, rows);
        const StationRow &row = station.rows().front();
        QTEST(int(row.spotters.size()), "spotters");
        QTEST(row.skimmers, "skimmers");
        QTEST(row.hasSignal ? row.bestSnrDb : -99, "bestSnr");
        QTEST(row.kHz, "kHz");
        QTEST(row.latest, "latest");
        QCOMPARE(row.key, quint64(0));
        QCOMPARE(station.rowOfSpot(0), dropped > 0 ? -1 : 0);
        QCOMPARE(station.rowOfSpot(4), dropped > 4 ? -1 : 1);
        QCOMPARE(station.rowOfSpot(5), 0);
        if (rows == 1) {
            // The index that left serves the next new row, named by its first spot.
            QCOMPARE(station.add(RowSpot{"JA1AA", 21074.0, 200, "JH1XYZ", {}}, 6), 1);
            QCOMPARE(station.rows()[1].key, quint64(6));
            QCOMPARE(station.rowOfSpot(6), 1);
        }
    }

    // With merging off every spot is a row of its own; the hint counts the spotters of a call
    // over its rows all the same.
    // A long feed through a store of a few spots: each spot joins the row the rules give (the
    // newest row of its call within the windows) and every row adds up exactly the spots it
    // still holds, however many came and left before.
    void rowsHoldWhatIsLeft_data()
    {
        QTest::addColumn<int>("stations");
        QTest::addColumn<int>("spotters");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("hz");
        QTest::newRow("every call new, merging") << 100000 << 6 << 40 << 1000;
        QTest::newRow("few stations, many skimmers") << 7 << 25 << 60 << 1000;
        QTest::newRow("few stations, rows of many spots") << 3 << 4 << 200 << 1000;
        QTest::newRow("merging off") << 5 << 4 << 30 << 0;
    }
    void rowsHoldWhatIsLeft()
    {
        QFETCH(int, stations);
        QFETCH(int, spotters);
        QFETCH(int, held);
        QFETCH(int, hz);
        const MergeWindows windows{hz, 600};
        StationRows rows(windows);
        std::vector<RowSpot> fed;
        std::vector<QByteArray> texts; // the calls and spotters the views of `fed` point into
        texts.reserve(2 * 3000);
        quint32 seed = 99;
        const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        for (int i = 0; i < 3000; ++i) {
            const int station = int(next() % quint32(stations));
            // Mixed case, two bands, times that now and then go back (a listing).
            texts.push_back((i % 3 ? "k" : "K") + QByteArray::number(station) + "ab");
            texts.push_back("SK" + QByteArray::number(next() % quint32(spotters)) +
                            (i % 2 ? "-#" : ""));
            RowSpot spot;
            spot.call = texts[texts.size() - 2];
            spot.spotter = texts.back();
            spot.kHz = (next() % 4 ? 14025.0 : 7025.0) + double(next() % 3) / 10;
            spot.time = 1000 + i * 7 - (next() % 10 == 0 ? 900 : 0);
            spot.reading.skimmer = spot.spotter.endsWith("-#");
            spot.reading.hasSignal = next() % 2;
            spot.reading.snrDb = int(next() % 40) - 10;
            fed.push_back(spot);

            // The row the rules give: the newest row of the call that the spot fits.
            int expected = -1;
            quint64 newestKey = 0;
            for (int r = 0; r < int(rows.rows().size()); ++r) {
                const StationRow &row = rows.rows()[std::size_t(r)];
                if (row.alive() && row.key >= newestKey &&
                    StationRows::joins(row, spot.call, spot.kHz, spot.time, windows)) {
                    expected = r;
                    newestKey = row.key;
                }
            }
            const quint64 number = quint64(i) + 1;
            const int index = rows.add(spot, number);
            if (expected >= 0)
                QCOMPARE(index, expected);
            else
                QCOMPARE(rows.rows()[std::size_t(index)].key, number);
            if (i >= held) {
                const quint64 oldest = rows.oldestNumber();
                QCOMPARE(oldest, quint64(i - held) + 1);
                const int of = rows.rowOfSpot(oldest);
                bool gone = false;
                QCOMPARE(rows.dropOldest(&gone), of);
                QCOMPARE(gone, !rows.rows()[std::size_t(of)].alive());
            }
        }
        // Every row as its spots add up.
        int heldSpots = 0;
        for (int r = 0; r < int(rows.rows().size()); ++r) {
            const StationRow &row = rows.rows()[std::size_t(r)];
            if (!row.alive())
                continue;
            heldSpots += int(row.spots.size());
            QByteArrayList heardBy;
            int skimmers = 0;
            int best = -1000;
            qint64 time = 0;
            quint64 latest = 0;
            for (qsizetype k = 0; k < row.spots.size(); ++k) {
                const quint64 number = row.spots[k];
                QCOMPARE(rows.rowOfSpot(number), r);
                const RowSpot &spot = fed[std::size_t(number - 1)];
                QCOMPARE(row.call, spot.call.toByteArray().toUpper());
                const QByteArray by = spot.spotter.toByteArray().toUpper();
                if (!heardBy.contains(by)) {
                    heardBy << by;
                    skimmers += spot.reading.skimmer;
                }
                if (spot.reading.hasSignal)
                    best = std::max(best, spot.reading.snrDb);
                if (k == 0 || spot.time >= time) {
                    time = spot.time;
                    latest = number;
                }
            }
            QCOMPARE(row.spotters, heardBy);
            QCOMPARE(row.skimmers, skimmers);
            QCOMPARE(row.hasSignal ? row.bestSnrDb : -1000, best);
            QCOMPARE(row.time, time);
            QCOMPARE(row.latest, latest);
            QCOMPARE(row.kHz, fed[std::size_t(latest - 1)].kHz);
        }
        QCOMPARE(heldSpots, held);
    }

    void bustedHintWithoutMerging()
    {
        QList<int> placed;
        const StationRows rows =
            rowsOf({"DL1ABC 14025.0 0 W3LPL-# CW 20 dB", "DL1ABC 14025.1 30 K1TTT-# CW 22 dB",
                    "DL1ABC 14025.0 60 VE7CC-# CW 15 dB", "DL1ABD 14025.0 90 OH6BG-# CW 9 dB"},
                   MergeWindows{0, 0}, &placed);
        QCOMPARE(rows.rows().size(), std::size_t(4));
        QCOMPARE(rows.likelyCall(placed[3], BustRules{}), QByteArray("DL1ABC"));
        // Thresholds are the operator's: four spotters asked for, three heard.
        QCOMPARE(rows.likelyCall(placed[3], BustRules{4, 500, 300}), QByteArray());
        QCOMPARE(rows.likelyCall(-1, BustRules{}), QByteArray());
        // A second skimmer on the suspect call, in a row of its own, clears it.
        StationRows twice(MergeWindows{0, 0});
        for (const StationRow &row : rows.rows()) {
            RowSpot spot{row.call, row.kHz, row.time, row.spotters.front(), {}};
            spot.reading.skimmer = true;
            twice.add(spot, 0);
        }
        const int second = twice.add(RowSpot{"DL1ABD", 14025.0, 95, "KM3T-#", {true}}, 0);
        QCOMPARE(twice.likelyCall(3, BustRules{}), QByteArray());
        QCOMPARE(twice.likelyCall(second, BustRules{}), QByteArray());
        QCOMPARE(rows.likelyCall(99, BustRules{}), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestStationRows)
#include "tst_stationrows.moc"
