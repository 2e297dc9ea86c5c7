// The spot store's repeat rule and ring, and the orders of the DX list's columns.
#include "spotorder.h"
#include "spotstore.h"

#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(SpotTime)
Q_DECLARE_METATYPE(SpotRecord)

namespace {

SpotRecord spot(const QByteArray &dx, const QByteArray &freq = "14025.0", SpotTime t = {})
{
    SpotRecord s;
    setField(s.dxCall, dx);
    setField(s.frequency, freq);
    setField(s.spotter, "G0AAA");
    setField(s.comment, "test");
    if (t.year == 0)
        t = SpotTime{2026, 12, 0, 6, 12, 50, 10, 0};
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
        QTest::addColumn<SpotTime>("later");
        QTest::addColumn<bool>("stored");
        QTest::newRow("same minute, other seconds")
            << SpotTime{2026, 12, 0, 6, 12, 50, 59, 0} << false;
        QTest::newRow("an hour later, same minute")
            << SpotTime{2026, 12, 0, 6, 13, 50, 10, 0} << false;
        QTest::newRow("next minute") << SpotTime{2026, 12, 0, 6, 12, 51, 10, 0} << true;
        QTest::newRow("next day") << SpotTime{2026, 12, 1, 7, 12, 50, 10, 0} << true;
        QTest::newRow("next month") << SpotTime{2027, 1, 0, 6, 12, 50, 10, 0} << true;
    }
    void repeats()
    {
        QFETCH(SpotTime, later);
        auto store = std::make_unique<SpotStore>();
        QVERIFY(store->add(spot("XX1XX")));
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
        const SpotTime early{2026, 12, 0, 6, 12, 50, 10, 0};
        const SpotTime late{2026, 12, 0, 6, 12, 50, 11, 0};
        const SpotTime invalid{2026, 13, 0, 6, 12, 50, 11, 0};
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
        QTest::newRow("invalid time is oldest")
            << 3 << spot("X", "1", invalid) << spot("X", "1", early) << 1;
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
