// One row per station on the DX list window: spots of a call inside the frequency and time
// windows share a row (latest time and frequency, the spotters counted, the skimmers' best
// signal, every spotter in the tip), a spot outside them starts a row of its own, merging off shows
// a row per spot, a single skimmer's misread call is marked "busted?", and the store keeps every
// spot. Commands act on the station's latest spot, and the chosen row stays chosen as spots join.
#include "dxlistwindow.h"
#include "fakes.h"
#include "spotorder.h"
#include "spots.h"

#include <QLabel>
#include <QTest>
#include <QTreeView>

namespace {

const qint64 Now = utcSeconds(2026, 12, 6, 16, 0, 0);

// "CALL kHz minute:second SPOTTER [comment...]"
SpotRecord spotOf(const QByteArray &line)
{
    const QList<QByteArray> f = line.split(' ');
    const QList<QByteArray> at = f.value(2).split(':');
    SpotRecord s;
    setField(s.dxCall, f.value(0));
    setField(s.frequency, f.value(1));
    setField(s.spotter, f.value(3));
    setField(s.comment, f.mid(4).join(' '));
    s.time = utcSeconds(2026, 12, 6, 15, at.value(0).toInt(), at.value(1).toInt());
    return s;
}

struct Fixture {
    SpotStore store;
    FakeClock clock;
    DxListWindow list{store, clock};
    explicit Fixture(MergeWindows windows = {})
    {
        clock.t = Now;
        list.setAgeLimits(0, 0);
        list.setMerging(windows);
    }
    void add(const QByteArrayList &lines)
    {
        for (const QByteArray &line : lines) {
            QVERIFY(store.add(spotOf(line)));
            list.spotAdded();
        }
        list.showNewSpots();
    }
    // The rows as "CALL FREQUENCY GMT SPOTTERS [SKIMMERS]", sorted by call then time.
    QStringList rows() const
    {
        QStringList out;
        const auto &m = list.model();
        for (int r = 0; r < m.rowCount(); ++r) {
            QString row;
            for (const int c : {spotorder::DxCall, spotorder::Frequency, spotorder::Time,
                                spotorder::Spotters, spotorder::Skimmers})
                row += m.index(r, c).data().toString().section(u'>', -1) + u' ';
            out << row.trimmed();
        }
        out.sort();
        return out;
    }
};

} // namespace

class TestDxListRows : public QObject
{
    Q_OBJECT

private slots:
    void merged_data()
    {
        QTest::addColumn<QByteArrayList>("spots");
        QTest::addColumn<int>("hz");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("inside both windows: one row, the latest time and frequency")
            << QByteArrayList{"K1ABC 14025.0 10:00 DL1ABC", "K1ABC 14025.8 15:00 G3SXW",
                              "K1ABC 14025.3 19:30 DL1ABC"}
            << 1000 << 10 << QStringList{"K1ABC 14025.3 15:19 2"};
        QTest::newRow("beyond the frequency window")
            << QByteArrayList{"K1ABC 14025.0 10:00 DL1ABC", "K1ABC 14026.1 11:00 G3SXW"} << 1000
            << 10 << QStringList{"K1ABC 14025.0 15:10 1", "K1ABC 14026.1 15:11 1"};
        QTest::newRow("a wider frequency window takes it")
            << QByteArrayList{"K1ABC 14025.0 10:00 DL1ABC", "K1ABC 14026.1 11:00 G3SXW"} << 2000
            << 10 << QStringList{"K1ABC 14026.1 15:11 2"};
        QTest::newRow("beyond the time window: a new row")
            << QByteArrayList{"K1ABC 14025.0 10:00 DL1ABC", "K1ABC 14025.0 20:01 G3SXW"} << 1000
            << 10 << QStringList{"K1ABC 14025.0 15:10 1", "K1ABC 14025.0 15:20 1"};
        QTest::newRow("another band")
            << QByteArrayList{"K1ABC 14025.0 10:00 DL1ABC", "K1ABC 7025.0 10:30 G3SXW"} << 1000
            << 10 << QStringList{"K1ABC 14025.0 15:10 1", "K1ABC 7025.0 15:10 1"};
        QTest::newRow("many skimmers: counted once each, the best signal shown")
            << QByteArrayList{"VP8PJ 14012.0 30:00 W3LPL-# CW 12 dB 25 WPM CQ",
                              "VP8PJ 14012.1 30:10 KM3T-# CW 27 dB 26 WPM CQ",
                              "VP8PJ 14012.0 30:20 OH6BG-# CW 8 dB 25 WPM CQ",
                              "VP8PJ 14012.0 31:00 W3LPL-# CW 14 dB 25 WPM CQ",
                              "VP8PJ 14012.0 31:10 DL1ABC loud"}
            << 1000 << 10 << QStringList{"VP8PJ 14012.0 15:31 4 3: CW 27 dB 26 WPM"};
        QTest::newRow("merging off: a row per spot")
            << QByteArrayList{"K1ABC 14025.0 10:00 DL1ABC", "K1ABC 14025.0 10:30 G3SXW"} << 0 << 10
            << QStringList{"K1ABC 14025.0 15:10 1", "K1ABC 14025.0 15:10 1"};
        QTest::newRow("a time window of 0 turns it off too")
            << QByteArrayList{"K1ABC 14025.0 10:00 DL1ABC", "K1ABC 14025.0 10:00 G3SXW"} << 1000
            << 0 << QStringList{"K1ABC 14025.0 15:10 1", "K1ABC 14025.0 15:10 1"};
        QTest::newRow("busted: one skimmer beside a call heard by three")
            << QByteArrayList{"DL1ABC 14025.0 40:00 W3LPL-# CW 20 dB 30 WPM CQ",
                              "DL1ABC 14025.1 40:30 KM3T-# CW 22 dB 30 WPM CQ",
                              "DL1ABC 14025.0 41:00 VE7CC-# CW 15 dB 30 WPM CQ",
                              "DL1ABD 14025.0 41:30 OH6BG-# CW 9 dB 30 WPM CQ"}
            << 1000 << 10
            << QStringList{"DL1ABC 14025.0 15:41 3 3: CW 22 dB 30 WPM",
                           "DL1ABD 14025.0 15:41 busted? 1 1: CW 9 dB 30 WPM"};
        QTest::newRow("two real stations one character apart, far apart: not busted")
            << QByteArrayList{"DL1ABC 14025.0 40:00 W3LPL-# CW 20 dB 30 WPM CQ",
                              "DL1ABC 14025.1 40:30 KM3T-# CW 22 dB 30 WPM CQ",
                              "DL1ABC 14025.0 41:00 VE7CC-# CW 15 dB 30 WPM CQ",
                              "DL1ABD 14031.0 41:30 OH6BG-# CW 9 dB 30 WPM CQ"}
            << 1000 << 10
            << QStringList{"DL1ABC 14025.0 15:41 3 3: CW 22 dB 30 WPM",
                           "DL1ABD 14031.0 15:41 1 1: CW 9 dB 30 WPM"};
    }
    void merged()
    {
        QFETCH(QByteArrayList, spots);
        QFETCH(int, hz);
        QFETCH(int, minutes);
        Fixture f(MergeWindows{hz, minutes * 60});
        f.add(spots);
        QTEST(f.rows(), "rows");
        // The store keeps every spot; the count says how many rows show.
        QCOMPARE(f.store.count(), int(spots.size()));
        QCOMPARE(
            f.list.countLabel()->text(),
            QStringLiteral("%1 shown, %2 stored").arg(f.list.model().rowCount()).arg(spots.size()));
    }

    // The station's columns sort their own way: the most spotters first, the strongest skimmer
    // signal first (rows without one last); a second click reverses.
    void stationColumnsSort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("spotters") << int(spotorder::Spotters)
                                  << QStringList{"AA1AA", "BB1BB", "CC1CC"};
        QTest::newRow("skimmers") << int(spotorder::Skimmers)
                                  << QStringList{"CC1CC", "AA1AA", "BB1BB"};
    }
    void stationColumnsSort()
    {
        QFETCH(int, column);
        QFETCH(QStringList, calls);
        Fixture f;
        f.add({"AA1AA 14025.0 10:00 W3LPL-# CW 10 dB 25 WPM CQ", "AA1AA 14025.0 10:10 DL1ABC",
               "AA1AA 14025.0 10:20 G3SXW", "BB1BB 7010.0 11:00 G3SXW", "BB1BB 7010.0 11:10 K1TTT",
               "CC1CC 3520.0 12:00 KM3T-# CW 30 dB 22 WPM CQ"});
        f.list.sortByColumn(column);
        QStringList shown;
        for (int r = 0; r < f.list.model().rowCount(); ++r)
            shown << f.list.model().index(r, spotorder::DxCall).data().toString();
        QCOMPARE(shown, calls);
        f.list.sortByColumn(column);
        std::reverse(calls.begin(), calls.end());
        shown.clear();
        for (int r = 0; r < f.list.model().rowCount(); ++r)
            shown << f.list.model().index(r, spotorder::DxCall).data().toString();
        QCOMPARE(shown, calls);
    }

    // The tip of a merged row names every spotter with its latest time and comment, and the
    // likely call of a busted one.
    void rowTips()
    {
        Fixture f;
        f.add({"DL1ABC 14025.0 40:00 W3LPL-# CW 20 dB 30 WPM CQ",
               "DL1ABC 14025.1 40:30 KM3T-# CW 22 dB 30 WPM CQ",
               "DL1ABC 14025.0 41:00 VE7CC-# CW 15 dB 30 WPM CQ",
               "DL1ABD 14025.0 41:30 OH6BG-# CW 9 dB 30 WPM CQ"});
        f.list.sortBy(spotorder::DxCall, false);
        const auto &m = f.list.model();
        const QString good = m.index(0, spotorder::Info).data(Qt::ToolTipRole).toString();
        for (const char *part : {"DL1ABC", "heard by 3 spotters", "W3LPL-#", "15:40", "KM3T-#",
                                 "VE7CC-#", "CW 22 dB 30 WPM CQ"})
            QVERIFY2(good.contains(QLatin1String(part)), part);
        QVERIFY(!good.contains(QStringLiteral("busted")));
        const QString bust = m.index(1, spotorder::DxCall).data(Qt::ToolTipRole).toString();
        QVERIFY2(bust.contains(QStringLiteral("busted? probably DL1ABC")), qPrintable(bust));
    }

    // A spot joining the chosen station's row: the row stays chosen and a command acts on the new
    // latest spot; when the store lets the row's spots go, the row goes with the last of them.
    void chosenRowAndItsLatestSpot()
    {
        Fixture f;
        f.list.resize(680, 300);
        f.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        f.add({"K1ABC 14025.0 10:00 DL1ABC", "ZZ1ZZ 7010.0 10:10 G3SXW"});
        f.list.sortBy(spotorder::Time, false);
        QCOMPARE(f.list.model().index(1, 0).data().toString(), QStringLiteral("K1ABC"));
        f.list.view()->setCurrentIndex(f.list.model().index(1, 0));
        const quint64 first = f.list.commandTarget().serial;
        f.add({"K1ABC 14025.2 12:00 G3SXW"});
        QCOMPARE(f.list.model().rowCount(), 2);
        const QModelIndexList selected = f.list.view()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data().toString(), QStringLiteral("K1ABC"));
        QCOMPARE(
            f.list.model().index(selected.first().row(), spotorder::Frequency).data().toString(),
            QStringLiteral("14025.2"));
        QCOMPARE(f.list.commandTarget().serial, first + 2);
        QCOMPARE(f.list.commandTarget().dxCall, QByteArray("K1ABC"));
        // The ring lets K1ABC's first spot go: the row stays with one spotter, then leaves.
        for (int i = 0; i < SpotStore::Capacity - 2; ++i)
            f.add({"N" + QByteArray::number(i) + " 3510.0 50:00 G3SXW"});
        QCOMPARE(f.store.count(), SpotStore::Capacity);
        f.list.setFilter([] {
            SpotFilter only;
            only.calls = {"K1ABC"};
            return only;
        }());
        QCOMPARE(f.rows(), QStringList{"K1ABC 14025.2 15:12 1"});
        f.add({"N999 3510.0 50:00 G3SXW"});
        QCOMPARE(f.rows(), QStringList{"K1ABC 14025.2 15:12 1"});
        f.add({"N998 3510.0 50:00 G3SXW"});
        QCOMPARE(f.rows(), QStringList{});
    }
};

QTEST_MAIN(TestDxListRows)
#include "tst_dxlistrows.moc"
