// The cached country lookup answers what the country table answers, for every call, however the
// calls share the cache's places, and forgets a table's answers when another table comes.
#include "countrycache.h"
#include "packagecountries.h"

#include <QTest>

#include <cstring>
#include <memory>

namespace {

// Compares every CountryMatch field one by one. The continent is compared as its first three bytes
// with memcmp.
bool same(const CountryMatch &a, const CountryMatch &b)
{
    return a.country == b.country && a.noCountry == b.noCountry && a.cqZone == b.cqZone &&
           a.ituZone == b.ituZone && std::memcmp(a.continent, b.continent, 3) == 0 &&
           a.latitude == b.latitude && a.longitude == b.longitude && a.utcOffset == b.utcOffset;
}

// Calls as a feed brings them: many new DX calls, a few spotters again and again.
QByteArrayList feed(int spots)
{
    // Calls are built from this prefix list; some prefixes repeat the same country under another
    // spelling.
    static const char *prefixes[] = {"JA",  "VK",  "ZL", "PY", "LU",  "ZS", "VU",  "9M6",
                                     "KH6", "VP8", "TF", "OX", "DL",  "G",  "F",   "I",
                                     "EA",  "W",   "K",  "VE", "UA",  "R",  "EA8", "CT",
                                     "XE",  "BY",  "HL", "XX", "3Y0", "CE0"};
    // Spotters include SSID forms and a prefixed call, and they are drawn again and again, which
    // gives the cache repeats to hit.
    static const char *spotters[] = {"G0AAA",     "W3LPL-2", "DL1ABC-#",
                                     "EA8/DL1AB", "K1TTT",   "JA1XYZ"};
    QByteArrayList out;
    // With a fixed seed, every run and every row that calls feed(3000) gets the same list.
    quint32 seed = 4711;
    // A linear congruential step. The low 8 bits are dropped, because in such a generator they
    // repeat with short periods.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < spots; ++i) {
        // Each DX call is a prefix, one digit and a base-36 number below 300 in upper case; for
        // example, 299 = 8·36 + 11 gives "8B". Every spot adds two calls.
        out << QByteArray(prefixes[next() % std::size(prefixes)]) +
                   QByteArray::number(next() % 10) + QByteArray::number(next() % 300, 36).toUpper();
        out << spotters[next() % std::size(spotters)];
    }
    return out;
}

} // namespace

// table_ is held by shared pointer because CountryCache::lookup takes the table that way.
class TestCountryCache : public QObject
{
    Q_OBJECT

    std::shared_ptr<const CountryTable> table_;

private slots:
    void initTestCase()
    {
        // The file is checked before it is parsed, so a missing file fails with a clear message
        // instead of an empty table.
        QVERIFY2(QFile::exists(QString::fromLatin1(packagecountries::path)),
                 packagecountries::missing);
        table_ = std::make_shared<const CountryTable>(packagecountries::table());
        QVERIFY(!table_->isEmpty());
    }

    // places sets the cache capacity. hits says whether at least one lookup is expected to be
    // answered from the cache.
    void answersAsTheTable_data()
    {
        QTest::addColumn<QByteArrayList>("calls");
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("hits"); // some calls come again while their place holds them
        QTest::newRow("a feed") << feed(3000) << 1024 << true;
        QTest::newRow("a feed, four places") << feed(3000) << 4 << true;
        // With one place and calls that alternate, each lookup evicts the one before it, so no
        // lookup can hit.
        QTest::newRow("one place: each call takes it from the one before")
            << QByteArrayList{"W1AW", "DL6FBL", "W1AW", "DL6FBL", "W1AW/MM", "W1AW"} << 1 << false;
        QTest::newRow("one call again and again") << QByteArrayList(5, "EA8/DL6FBL") << 1 << true;
        // Calls that share a prefix must not answer for each other, even though W1AW, W1AWX and
        // W1A differ only at the end.
        QTest::newRow("a call and the same with more after it")
            << QByteArrayList{"W1AW", "W1AWX", "W1A", "W1AW", "W1AWX", "W1A"} << 1 << false;
        QTest::newRow("case, blanks and SSIDs")
            << QByteArrayList{"dl6fbl",   "DL6FBL",   " DL6FBL", "DL6FBL ",
                              "DL6FBL-2", "DL6FBL-#", "dl6fbl",  "DL6FBL-2"}
            << 1024 << true;
        // Calls too long for a place, including 200 K's, must still get the table's answer.
        QTest::newRow("longer than a place holds")
            << QByteArrayList{"KH6/W1AW/P/QRPP",   "VP2V/W1AW/M/QRP",    "VP2V/W1AW/M/QRP",
                              QByteArray(31, 'K'), QByteArray(200, 'K'), "KH6/W1AW/P/QRPP"}
            << 1024 << true;
        // Empty calls, calls with no country and junk bytes go through the cache too, and their
        // answers must match the table's.
        QTest::newRow("no country, no call")
            << QByteArrayList{"", "///", "Q1ABC", "W1AW/AM", "\x01\xff", "", "Q1ABC", "W1AW/AM"}
            << 1024 << true;
    }
    void answersAsTheTable()
    {
        QFETCH(QByteArrayList, calls);
        QFETCH(int, places);
        QFETCH(bool, hits);
        CountryCache cache{std::size_t(places)};
        for (const QByteArray &call : calls) {
            const CountryMatch cached = cache.lookup(table_, call);
            // Each cached answer must equal a direct table lookup. The failure message shows the
            // call.
            QVERIFY2(same(cached, table_->lookup(call)), call.constData());
        }
        // The hit count is compared as a bool, so the test does not depend on exactly how many
        // lookups hit.
        QCOMPARE(cache.hits() > 0, hits);
    }

    void anotherTableClearsTheAnswers()
    {
        // A table of one country whose W1AW entry overrides the CQ zone with 40.
        const auto small = std::make_shared<const CountryTable>(CountryTable::parse(
            "Testland:  14:  27:  EU:   50.00:    -5.00:    -1.0:  TL:\n    TL,=W1AW(40);\n"));
        CountryCache cache;
        // Switching tables back and forth must never return an answer stored for the other table.
        for (const auto &table : {table_, small, table_, small}) {
            for (const char *call : {"W1AW", "TL1A", "W1AW"}) {
                const CountryMatch cached = cache.lookup(table, call);
                QVERIFY(same(cached, table->lookup(call)));
            }
        }
        // Zone 40 comes from the small table's override, and zone 5 from the package table.
        QCOMPARE(cache.lookup(small, "W1AW").cqZone, 40);
        QCOMPARE(cache.lookup(table_, "W1AW").cqZone, 5);
        // A null table gives a match with no country.
        QVERIFY(!cache.lookup(nullptr, "W1AW").country);
    }
};

QTEST_GUILESS_MAIN(TestCountryCache)
#include "tst_countrycache.moc"
