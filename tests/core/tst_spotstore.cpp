// The spot store's repeat rule and ring, and the orders of the DX list's columns.
#include "spotorder.h"
#include "spots.h"
#include "spotstore.h"

#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(SpotRecord)

namespace {

const qint64 tenToOne = utcSeconds(2026, 12, 6, 12, 50, 10);

SpotRecord spot(const QByteArray &dx, const QByteArray &freq = "14025.0", qint64 t = tenToOne)
{
    SpotRecord s;
    setField(s.dxCall, dx);
    setField(s.frequency, freq);
    setField(s.spotter, "G0AAA");
    setField(s.comment, "test");
    s.time = t;
    return s;
}

} // namespace

class TestSpotStore : public QObject
{
    Q_OBJECT

private slots:
    void repeats_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("later");
        QTest::addColumn<bool>("stored");
        QTest::newRow("same minute, other seconds")
            << tenToOne << utcSeconds(2026, 12, 6, 12, 50, 59) << false;
        QTest::newRow("an hour later, same minute")
            << tenToOne << utcSeconds(2026, 12, 6, 13, 50, 10) << false;
        QTest::newRow("next minute") << tenToOne << utcSeconds(2026, 12, 6, 12, 51, 10) << true;
        QTest::newRow("next day") << tenToOne << utcSeconds(2026, 12, 7, 12, 50, 10) << true;
        QTest::newRow("day before") << tenToOne << utcSeconds(2026, 12, 5, 12, 50, 10) << true;
        QTest::newRow("next month") << tenToOne << utcSeconds(2027, 1, 6, 12, 50, 10) << true;
        QTest::newRow("across midnight, same minute")
            << utcSeconds(2026, 12, 6, 23, 50) << utcSeconds(2026, 12, 7, 0, 50) << true;
        // A test clock may stand before 1970: whole days and minutes still count down from it.
        QTest::newRow("before 1970, an hour later")
            << utcSeconds(1969, 12, 31, 22, 59) << utcSeconds(1969, 12, 31, 23, 59, 30) << false;
        QTest::newRow("before 1970 and after it")
            << utcSeconds(1969, 12, 31, 23, 59) << utcSeconds(1970, 1, 1, 0, 59) << true;
    }
    void repeats()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, later);
        auto store = std::make_unique<SpotStore>();
        QVERIFY(store->add(spot("XX1XX", "14025.0", first)));
        QTEST(store->add(spot("XX1XX", "14025.0", later)), "stored");
    }

    void anyTextDifferenceIsNew()
    {
        auto store = std::make_unique<SpotStore>();
        const SpotRecord first = spot("XX1XX");
        QVERIFY(store->add(first));
        SpotRecord other = first;
        setField(other.comment, "test ");
        QVERIFY(store->add(other));
        other = first;
        setField(other.spotter, "G0AAB");
        QVERIFY(store->add(other));
        other = first;
        setField(other.frequency, "14025.1");
        QVERIFY(store->add(other));
        other = first;
        setField(other.dxCall, "xx1xx");
        QVERIFY(store->add(other));
        QVERIFY(!store->add(other));
        QCOMPARE(store->count(), 5);
    }

    void ringReplacesTheOldest()
    {
        auto store = std::make_unique<SpotStore>();
        for (int i = 0; i < SpotStore::Capacity; ++i)
            QVERIFY(store->add(spot("C" + QByteArray::number(i))));
        QCOMPARE(store->count(), 499);
        QCOMPARE(store->writeSlot(), 0);
        QVERIFY(store->add(spot("NEW")));
        QCOMPARE(store->count(), 499);
        QCOMPARE(store->writeSlot(), 1);
        QCOMPARE(fieldText(store->at(0).dxCall), "NEW");
        QCOMPARE(fieldText(store->at(1).dxCall), "C1");
        QVERIFY(store->serial(0) > store->serial(498));
        // The replaced spot is gone, so it counts as new again.
        QVERIFY(store->add(spot("C0")));
        QCOMPARE(fieldText(store->at(1).dxCall), "C0");
    }

    void order_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<SpotRecord>("a");
        QTest::addColumn<SpotRecord>("b");
        QTest::addColumn<int>("sign");
        const qint64 early = tenToOne;
        const qint64 late = tenToOne + 1;
        QTest::newRow("call ascending") << 0 << spot("AA1A") << spot("B1B") << -1;
        QTest::newRow("call case-sensitive") << 0 << spot("a1a") << spot("B1B") << 1;
        QTest::newRow("frequency whole kHz")
            << 1 << spot("X", "14025.0") << spot("X", "7005.9") << 1;
        QTest::newRow("frequency decimals equal")
            << 1 << spot("X", "14025.1") << spot("X", "14025.9") << 0;
        QTest::newRow("info: newest first")
            << 2 << spot("X", "1", late) << spot("X", "1", early) << -1;
        QTest::newRow("time: newest first")
            << 3 << spot("X", "1", early) << spot("X", "1", late) << 1;
        SpotRecord b = spot("X");
        setField(b.spotter, "A1AA");
        QTest::newRow("spotter ascending") << 4 << spot("X") << b << 1;
    }
    void order()
    {
        QFETCH(int, column);
        QFETCH(SpotRecord, a);
        QFETCH(SpotRecord, b);
        QFETCH(int, sign);
        const int key = spotorder::sortKeyFor(column);
        const int r = spotorder::compare(a, b, key);
        QCOMPARE((r > 0) - (r < 0), sign);
    }

    void timeColumnsLeaveOneKey()
    {
        QCOMPARE(spotorder::sortKeyFor(2), 2);
        QCOMPARE(spotorder::sortKeyFor(3), 2);
        QCOMPARE(spotorder::sortKeyFor(4), 4);
    }
};

QTEST_GUILESS_MAIN(TestSpotStore)
#include "tst_spotstore.moc"
