// The spot store's repeat rule and ring, and the orders of the DX list's columns.
#include "spotorder.h"
#include "spots.h"
#include "spotstore.h"

#include <QTest>

#include <memory>

// Registers SpotRecord with Qt's meta-type system so that order_data can hold whole records in
// QTest columns and order can take them back out with QFETCH.
Q_DECLARE_METATYPE(SpotRecord)

namespace {

// This is the default time of every test spot. Its ten seconds past the minute let the same-minute
// cases vary the seconds without leaving that minute.
const qint64 tenToOne = utcSeconds(2026, 12, 6, 12, 50, 10);

// The spotter and comment are fixed, so two spots built here differ only in call, frequency and
// time unless a test changes a field afterwards.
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
    // Taken together, the rows show the repeat rule for identical text: a spot is a repeat when
    // its UTC day and its minute within the hour both match. The hour and the seconds play no
    // part, so 12:50:10 and 13:50:10 on one day collide, while 23:50 and 00:50 of the next day do
    // not.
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
    // The first add goes into an empty store and must always succeed. Only the second add depends
    // on the row.
    void repeats()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, later);
        auto store = std::make_unique<SpotStore>();
        QVERIFY(store->add(spot("XX1XX", "14025.0", first)));
        QTEST(store->add(spot("XX1XX", "14025.0", later)), "stored");
    }

    // Each field is changed alone from the first spot, so each add shows that a difference in that
    // field makes the spot new. Even a trailing space in the comment or a lowercase call counts as
    // a difference.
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
        // The same lowercase record a second time is now a true repeat, which leaves five spots in
        // all.
        QVERIFY(!store->add(other));
        QCOMPARE(store->count(), 5);
    }

    // Fills the ring to capacity with distinct calls, all in the same minute.
    void ringReplacesTheOldest()
    {
        auto store = std::make_unique<SpotStore>();
        for (int i = 0; i < SpotStore::Capacity; ++i)
            QVERIFY(store->add(spot("C" + QByteArray::number(i))));
        // Every add in the loop was accepted, so the count equals the capacity of 499, and the
        // write slot has wrapped back to 0.
        QCOMPARE(store->count(), 499);
        QCOMPARE(store->writeSlot(), 0);
        // All of them in the same minute, as under a flood: a repeat is still known as one.
        QVERIFY(!store->add(spot("C250")));
        QVERIFY(!store->add(spot("C0")));
        // NEW lands in the write slot, slot 0, overwriting C0, the oldest spot, and the write slot
        // moves on to 1.
        QVERIFY(store->add(spot("NEW")));
        QCOMPARE(store->count(), 499);
        QCOMPARE(store->writeSlot(), 1);
        QCOMPARE(fieldText(store->at(0).dxCall), "NEW");
        QCOMPARE(fieldText(store->at(1).dxCall), "C1");
        // Serials grow with each add, not with the slot, so NEW in slot 0 now outranks C498 in
        // slot 498.
        QVERIFY(store->serial(0) > store->serial(498));
        // The replaced spot is gone, so it counts as new again.
        QVERIFY(store->add(spot("C0")));
        // Re-adding C0 takes the next write slot, replacing C1.
        QCOMPARE(fieldText(store->at(1).dxCall), "C0");
    }

    // A spot of the node's answer to SH/DX is known by call, frequency, spotter and minute: the
    // listing cuts the comment its own way and has no seconds.
    void listedSpots_data()
    {
        QTest::addColumn<QByteArray>("frequency");
        QTest::addColumn<QByteArray>("spotter");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<bool>("stored");
        // A listing has no seconds, so this is 12:50:00 on the same day as tenToOne. It must still
        // match the spot announced at 12:50:10.
        const qint64 minute = utcSeconds(2026, 12, 6, 12, 50);
        QTest::newRow("same spot, comment cut")
            << QByteArray("14025.0") << QByteArray("G0AAA") << minute << QByteArray("tes") << false;
        QTest::newRow("frequency written longer") << QByteArray("14025.00") << QByteArray("G0AAA")
                                                  << minute << QByteArray("test") << false;
        QTest::newRow("frequency without decimals")
            << QByteArray("14025") << QByteArray("G0AAA") << minute << QByteArray("test") << false;
        QTest::newRow("other frequency")
            << QByteArray("14025.1") << QByteArray("G0AAA") << minute << QByteArray("test") << true;
        QTest::newRow("other spotter") << QByteArray("14025.0") << QByteArray("DL1ABC") << minute
                                       << QByteArray("test") << true;
        QTest::newRow("an hour later") << QByteArray("14025.0") << QByteArray("G0AAA")
                                       << minute + 3600 << QByteArray("test") << true;
        QTest::newRow("a minute earlier") << QByteArray("14025.0") << QByteArray("G0AAA")
                                          << minute - 60 << QByteArray("test") << true;
    }
    // The first spot comes through add and the second through addListed, so the listing is checked
    // against an announced spot.
    void listedSpots()
    {
        QFETCH(QByteArray, frequency);
        QFETCH(QByteArray, spotter);
        QFETCH(qint64, time);
        QFETCH(QByteArray, comment);
        auto store = std::make_unique<SpotStore>();
        QVERIFY(store->add(spot("XX1XX", "14025.0", tenToOne))); // announced at 12:50:10
        SpotRecord listed = spot("XX1XX", frequency, time);
        setField(listed.spotter, spotter);
        setField(listed.comment, comment);
        QTEST(store->addListed(listed), "stored");
        QVERIFY(!store->addListed(listed)); // a second listing adds nothing
        // The announced spot never carries the listed flag. Only a spot that addListed itself
        // stored does.
        QVERIFY(!store->listed(0));
        // There are two spots only when the row's listing differed from the announced spot.
        if (store->count() == 2)
            QVERIFY(store->listed(1));
    }

    // C0 to C498 are one minute apart and fill the store. OLD1 is older than every held spot and
    // is refused. NEW1 shares C1's minute, is stored and replaces C0 in slot 0.
    void listingDoesNotPushOutNewerSpots()
    {
        auto store = std::make_unique<SpotStore>();
        for (int i = 0; i < SpotStore::Capacity; ++i)
            QVERIFY(store->add(spot("C" + QByteArray::number(i), "7000", tenToOne + 60 * i)));
        QVERIFY(!store->addListed(spot("OLD1", "7000", tenToOne - 60)));
        QVERIFY(store->addListed(spot("NEW1", "7000", tenToOne + 60)));
        QCOMPARE(fieldText(store->at(0).dxCall), "NEW1");
        QCOMPARE(store->count(), 499);
    }

    // A spot's serial finds its slot for as long as the spot is held, and nothing after.
    void serialsFindTheirSlots()
    {
        // An empty store maps no serial to a slot.
        auto store = std::make_unique<SpotStore>();
        QCOMPARE(store->slotOfSerial(1), -1);
        QVERIFY(store->add(spot("FIRST")));
        const quint64 first = store->serial(0);
        QCOMPARE(store->firstSerial(), first);
        // endSerial is one past the newest serial, so the held serials form the range
        // [firstSerial, endSerial).
        QCOMPARE(store->endSerial(), first + 1);
        QCOMPARE(store->slotOfSerial(first), 0);
        QCOMPARE(store->slotOfSerial(first + 1), -1);
        // This adds 508 more spots, 509 in all, so the ten oldest, FIRST among them, are
        // overwritten and C508 is the newest.
        for (int i = 1; i < SpotStore::Capacity + 10; ++i)
            QVERIFY(store->add(spot("C" + QByteArray::number(i))));
        QCOMPARE(store->slotOfSerial(first), -1);
        QCOMPARE(store->endSerial() - store->firstSerial(), quint64(SpotStore::Capacity));
        // Every serial still held maps to a slot whose serial is that same value.
        for (quint64 s = store->firstSerial(); s < store->endSerial(); ++s)
            QCOMPARE(store->serial(store->slotOfSerial(s)), s);
        QCOMPARE(fieldText(store->at(store->slotOfSerial(store->endSerial() - 1)).dxCall), "C508");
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
        // The comparison is by byte value, so lowercase 'a' sorts after uppercase 'B'.
        QTest::newRow("call case-sensitive") << 0 << spot("a1a") << spot("B1B") << 1;
        // A comparison as text would put "14025.0" before "7005.9". The expected 1 shows that
        // frequencies are compared as numbers.
        QTest::newRow("frequency whole kHz")
            << 1 << spot("X", "14025.0") << spot("X", "7005.9") << 1;
        // Only whole kHz count, so .1 and .9 on the same kHz compare equal.
        QTest::newRow("frequency decimals equal")
            << 1 << spot("X", "14025.1") << spot("X", "14025.9") << 0;
        // Column 2 puts the later spot first. Column 3 uses the same key, so early against late
        // gives 1.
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
        // This reduces any magnitude the comparison returns to -1, 0 or 1, so the row gives only
        // the expected direction.
        QCOMPARE((r > 0) - (r < 0), sign);
    }

    // Columns 2 and 3 both map to key 2, so the two time-based columns sort identically. Column 4
    // keeps its own key.
    void timeColumnsLeaveOneKey()
    {
        QCOMPARE(spotorder::sortKeyFor(2), 2);
        QCOMPARE(spotorder::sortKeyFor(3), 2);
        QCOMPARE(spotorder::sortKeyFor(4), 4);
    }
};

// This builds a main that runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestSpotStore)
#include "tst_spotstore.moc"
