// The country file: real calls against the cty.dat that Debian's hamradio-files package ships,
// portable forms, the override syntax, damaged and hostile files.
#include "countrytable.h"
#include "packagecountries.h"

#include <QFile>
#include <QTest>

namespace {

// A small file in the real format with every kind of override.
const char SmallFile[] =
    "Testland:                 14:  27:  EU:   50.00:    -5.00:    -1.0:  TL:\r\n"
    "    TL,TM(15),TN[30],TO<10.5/-20.25>,TP{AF},TQ~3.5~,=TL1XYZ(40)[70],\r\n"
    "    TR(16)[31]{AS};\r\n"
    "Westland:                 05:  08:  NA:   40.00:    75.00:     5.0:  *WL:\n"
    "    WL,=TL1ABC;\n";

} // namespace

// Checks CountryTable through parse, lookup and byEntity. table_ is filled once in initTestCase
// from the packaged file, and the slots realCalls, noCountry, positionIsEastPositive and
// countriesOfOneEntityShareItsKey read that shared table. overrides, damagedFiles,
// damagedAliasesAreLeftOut and emptyTableKnowsNothing build their own tables from inline text.
class TestCountryTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // If the package file is absent, the message in packagecountries::missing is printed. Qt
        // Test then runs none of the other slots, because each of them relies on table_ or on the
        // parser working.
        QVERIFY2(QFile::exists(QString::fromLatin1(packagecountries::path)),
                 packagecountries::missing);
        CountryTable::Report report;
        table_ = packagecountries::table(&report);
        // More than 300 countries shows that the whole file was read rather than a cut piece. Zero
        // skipped records means every record of the shipped file passed the parser's checks, so a
        // new check that rejects real data fails here.
        QVERIFY(report.countries > 300);
        QCOMPARE(report.skipped, 0);
    }

    void realCalls_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QByteArray>("country");
        QTest::addColumn<int>("cq");
        QTest::addColumn<int>("itu");
        QTest::addColumn<QByteArray>("continent");
        // Each row is named by its call, so a failure reports the call that went wrong.
        const auto row = [](const char *call, const char *country, int cq, int itu,
                            const char *continent) {
            QTest::newRow(call) << QByteArray(call) << QByteArray(country) << cq << itu
                                << QByteArray(continent);
        };
        const char *usa = "United States of America";
        row("W1AW", usa, 5, 8, "NA");
        row("W3LPL-2", usa, 5, 8, "NA"); // a cluster's SSID is no part of the call
        row("K1TTT/QRP", usa, 5, 8, "NA");
        row("K6XX/7", usa, 3, 6, "NA");  // moved to call area 7: its zones
        row("N2NL/MM", usa, 7, 8, "NA"); // an exact call of the file beats the /MM rule
        row("VE7CC", "Canada", 3, 2, "NA");
        row("DL6FBL", "Fed. Rep. of Germany", 14, 28, "EU");
        row("DL6FBL/P", "Fed. Rep. of Germany", 14, 28, "EU");
        // The country prefix decides the country whether it is written before or after the home
        // call, as the next row shows with the same two parts.
        row("EA8/DL6FBL", "Canary Islands", 33, 36, "AF");
        row("DL6FBL/EA8", "Canary Islands", 33, 36, "AF");
        row("JW/DL6FBL", "Svalbard", 40, 18, "EU");
        row("HB0/DL6FBL", "Liechtenstein", 14, 28, "EU");
        row("G3SXW", "England", 14, 27, "EU");
        row("F/G3SXW", "France", 14, 27, "EU");
        row("VP9/G3SXW", "Bermuda", 5, 11, "NA");
        row("GM3YTS", "Scotland", 14, 27, "EU");
        row("OH2BH", "Finland", 15, 18, "EU");
        row("OH0X", "Aland Islands", 15, 18, "EU");
        row("OJ0B", "Market Reef", 15, 18, "EU");
        row("UA9BA", "Asiatic Russia", 17, 30, "AS");
        row("UA9BA/1", "European Russia", 16, 29, "EU"); // a digit moves the call to area 1
        row("IT9ABC", "Sicily", 15, 28, "EU");
        row("SV2ASP/A", "Mount Athos", 20, 28, "EU");
        row("JA1BRK", "Japan", 25, 45, "AS");
        row("VK2IO", "Australia", 30, 59, "OC");
        row("ZL2IFB", "New Zealand", 32, 60, "OC");
        row("9M6XRO", "East Malaysia", 28, 54, "OC");
        row("A35JT", "Tonga", 32, 62, "OC");
        // With three parts, the leading prefix decides the country and the trailing /P is dropped;
        // the next row does the same with /M.
        row("KH6/W1AW/P", "Hawaii", 31, 61, "OC");
        row("VP2V/W1AW/M", "British Virgin Islands", 8, 11, "NA");
        row("KH1/KH7Z", "Baker & Howland Islands", 31, 61, "OC");
        row("T32AZ", "Eastern Kiribati", 31, 61, "OC");
        row("3D2AG/P", "Rotuma Island", 32, 56, "OC"); // an exact call with its portable mark
        // The call is written in lower case, so lookup has to fold case before it matches
        // prefixes.
        row("ce0y/w6ij", "Easter Island", 12, 63, "SA");
        row("XQ7VUX", "Chile", 12, 16, "SA");
        row("VP8ORK", "South Orkney Islands", 13, 73, "SA");
        row("KC4AAA", "Antarctica", 39, 74, "SA");
        row("3Y0J", "Bouvet", 38, 67, "AF");
        row("VK0EK", "Heard Island", 39, 68, "AF");
        row("ZD9ZS", "Tristan da Cunha & Gough", 38, 66, "AF");
        row("4U1ITU", "ITU HQ", 14, 28, "EU");
        row("4U1UN", "United Nations HQ", 5, 8, "NA");
    }
    // The zones and continent are taken from the match, not from match.country. Overrides in the
    // file can change them for one prefix or call, as the overrides slot shows.
    void realCalls()
    {
        QFETCH(QByteArray, call);
        const CountryMatch match = table_.lookup(call);
        // A null country would be dereferenced on the next line, so QVERIFY stops the row here
        // first.
        QVERIFY(match.country);
        QTEST(match.country->name, "country");
        QTEST(match.cqZone, "cq");
        QTEST(match.ituZone, "itu");
        // continent is a zero-terminated character array, so it is wrapped in a QByteArray to
        // compare the text.
        QTEST(QByteArray(match.continent), "continent");
    }

    void noCountry_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<bool>("maritime");
        // /MM and /AM calls are well formed but lie in no country, so noCountry is set. Every
        // other row is simply unknown and leaves noCountry false.
        QTest::newRow("maritime mobile") << QByteArray("W1AW/MM") << true;
        QTest::newRow("aeronautical mobile") << QByteArray("G3SXW/AM") << true;
        QTest::newRow("unassigned prefix") << QByteArray("Q1ABC") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("blanks") << QByteArray("   ") << false;
        QTest::newRow("not a call character") << QByteArray("DL6FBL!") << false;
        // Two hundred characters, far past any real call; lookup must reject it rather than read
        // past a limit.
        QTest::newRow("longer than any call") << QByteArray(200, 'K') << false;
        QTest::newRow("slashes only") << QByteArray("///") << false;
        // Six slash-separated parts is more than lookup accepts.
        QTest::newRow("too many parts") << QByteArray("A/B/C/D/E/F") << false;
        QTest::newRow("binary") << QByteArray("\x01\xff\x80", 3) << false;
    }
    void noCountry()
    {
        QFETCH(QByteArray, call);
        const CountryMatch match = table_.lookup(call);
        QVERIFY(!match.country);
        // noCountry separates the mobile cases from a failed lookup; both leave country null.
        QTEST(match.noCountry, "maritime");
    }

    // For example, Testland's header gives -5.00 and lookup returns 5.0 (see overrides). Japan
    // must therefore come out between 130 and 145 east and the USA below -60.
    void positionIsEastPositive()
    {
        // The file writes longitudes west positive; the table holds them east positive.
        const CountryMatch japan = table_.lookup("JA1BRK");
        QVERIFY(japan.longitude > 130 && japan.longitude < 145);
        const CountryMatch usa = table_.lookup("W1AW");
        QVERIFY(usa.longitude < -60);
        QVERIFY(usa.latitude > 30 && usa.latitude < 45);
    }

    // Sicily and Italy share one entity key. byEntity(248) must return Italy, the DXCC country,
    // not Sicily, even though Sicily also carries dxcc 248.
    void countriesOfOneEntityShareItsKey()
    {
        // Sicily is a country of its own for WAE but counts as Italy for DXCC.
        const CountryMatch sicily = table_.lookup("IT9ABC");
        const CountryMatch italy = table_.lookup("I2ABC");
        QVERIFY(sicily.country && italy.country);
        QVERIFY(sicily.country->waeOnly);
        QCOMPARE(sicily.country->dxcc, 248);
        QCOMPARE(sicily.country->entity, italy.country->entity);
        QCOMPARE(table_.byEntity(248), italy.country);
        QCOMPARE(table_.lookup("W1AW").country->dxcc, 291);
        QCOMPARE(table_.lookup("3Y0J").country->dxcc, 24);
        // Every country of the package's file has its number.
        for (const Country &country : table_.countries())
            QVERIFY2(country.dxcc > 0, country.name.constData());
    }

    void overrides()
    {
        CountryTable::Report report;
        // Testland's lines end in CRLF and Westland's in LF alone, so parse has to accept both
        // line endings in one file.
        const CountryTable table = CountryTable::parse(SmallFile, &report);
        QCOMPARE(report.countries, 2);
        QCOMPARE(report.skipped, 0);
        const CountryMatch plain = table.lookup("TL2AA");
        QCOMPARE(plain.country->name, QByteArray("Testland"));
        QCOMPARE(plain.country->mainPrefix, QByteArray("TL"));
        QCOMPARE(plain.cqZone, 14);
        QCOMPARE(plain.ituZone, 27);
        QCOMPARE(plain.latitude, 50.0);
        // The header's -5.00 (west positive) becomes 5.0 east positive.
        QCOMPARE(plain.longitude, 5.0);
        QCOMPARE(plain.utcOffset, -1.0);
        // Each bracket form on an alias changes one field for calls under that prefix: (n) the CQ
        // zone, [n] the ITU zone, <lat/lon> the position, {XX} the continent and ~n~ the UTC
        // offset.
        QCOMPARE(table.lookup("TM1A").cqZone, 15);
        QCOMPARE(table.lookup("TN1A").ituZone, 30);
        // TO<10.5/-20.25> yields longitude 20.25, so the override's longitude is flipped to east
        // positive just like the header's.
        const CountryMatch moved = table.lookup("TO1A");
        QCOMPARE(moved.latitude, 10.5);
        QCOMPARE(moved.longitude, 20.25);
        QCOMPARE(QByteArray(table.lookup("TP1A").continent), QByteArray("AF"));
        QCOMPARE(table.lookup("TQ1A").utcOffset, 3.5);
        // TR(16)[31]{AS} shows that several overrides on one alias all apply together.
        const CountryMatch three = table.lookup("TR1A");
        QCOMPARE(three.cqZone, 16);
        QCOMPARE(three.ituZone, 31);
        QCOMPARE(QByteArray(three.continent), QByteArray("AS"));
        // The exact call =TL1XYZ takes its own (40)[70] over the Testland prefix values 14 and 27.
        const CountryMatch exact = table.lookup("TL1XYZ");
        QCOMPARE(exact.cqZone, 40);
        QCOMPARE(exact.ituZone, 70);
        // An exact call listed under another country belongs there.
        QCOMPARE(table.lookup("TL1ABC").country->name, QByteArray("Westland"));
        // The header's main prefix *WL marks the country WAE-only. The star is not part of
        // mainPrefix.
        const CountryMatch west = table.lookup("WL1A");
        QVERIFY(west.country->waeOnly);
        QCOMPARE(west.country->mainPrefix, QByteArray("WL"));
        // 75.00 in the file becomes -75.0.
        QCOMPARE(west.longitude, -75.0);
        // Countries the number table does not know get keys of their own, apart from DXCC's.
        QCOMPARE(west.country->dxcc, 0);
        // Westland has dxcc 0, so its entity comes from OwnEntityBase upward. It can never collide
        // with a DXCC number, and it differs from Testland's entity.
        QVERIFY(west.country->entity >= CountryTable::OwnEntityBase);
        QVERIFY(plain.country->entity != west.country->entity);
    }

    // Each row gives the text and the expected numbers of kept and skipped records.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("countries");
        QTest::addColumn<int>("skipped");
        const QByteArray good(SmallFile);
        QTest::newRow("empty") << QByteArray() << 0 << 0;
        QTest::newRow("blank lines") << QByteArray("\n\r\n  \n") << 0 << 0;
        // The first 40 characters end inside Testland's header, so that one record is counted as
        // skipped and nothing is kept.
        QTest::newRow("cut inside a header") << good.left(40) << 0 << 1;
        // Dropping the last ten characters removes ",=TL1ABC;\n". Westland then ends at the end of
        // text without its semicolon and is still kept.
        QTest::newRow("cut inside the second record's aliases")
            << good.left(good.size() - 10) << 2 << 0;
        // Each bad record is placed before the good file. It is skipped alone and both good
        // records are still read, so one bad header does not swallow the records after it.
        QTest::newRow("zone not a number")
            << QByteArray("Bad:  xx: 27: EU: 1: 2: 0: BA:\n BA;\n") + good << 2 << 1;
        QTest::newRow("zone out of range")
            << QByteArray("Bad:  140: 27: EU: 1: 2: 0: BA:\n BA;\n") + good << 2 << 1;
        QTest::newRow("latitude beyond the pole")
            << QByteArray("Bad:  14: 27: EU: 91: 2: 0: BA:\n BA;\n") + good << 2 << 1;
        QTest::newRow("unknown continent")
            << QByteArray("Bad:  14: 27: XX: 1: 2: 0: BA:\n BA;\n") + good << 2 << 1;
        QTest::newRow("huge number")
            << QByteArray("Bad:  14: 27: EU: 1e999: 2: 0: BA:\n BA;\n") + good << 2 << 1;
        // The garbage holds two semicolon-ended pieces, and each counts as one skipped record.
        QTest::newRow("garbage between records")
            << good + QByteArray("\x01\x02 garbage ; more;") << 2 << 2;
        // 4096 bytes of 0xff contain no semicolon and count as one skipped record.
        QTest::newRow("binary") << QByteArray(4096, '\xff') << 0 << 1;
        QTest::newRow("colons only") << QByteArray(5000, ':') << 0 << 1;
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, text);
        CountryTable::Report report;
        const CountryTable table = CountryTable::parse(text, &report);
        QTEST(report.countries, "countries");
        QTEST(report.skipped, "skipped");
        // The table holds exactly the countries the report counts, so report and table agree.
        QCOMPARE(int(table.countries().size()), report.countries);
        // When both good records survive after a bad one, TM1A must still reach Testland. This
        // shows the bad record did not shift fields into the good ones.
        if (report.countries == 2)
            QCOMPARE(table.lookup("TM1A").country->name, QByteArray("Testland"));
    }

    void damagedAliasesAreLeftOut()
    {
        // Damaged aliases: (99x) is not a number, [ is never closed, <1/> lacks a longitude, {ZZ}
        // is no continent, = has no call, and ~~ has no offset.
        const CountryTable table = CountryTable::parse(
            "Testland: 14: 27: EU: 50: -5: -1: TL:\n TL,TM(99x),TN[,TO<1/>,TP{ZZ},=,TQ~~,TR;\n");
        // The damaged aliases are dropped but the record itself is kept, so one country remains.
        QCOMPARE(int(table.countries().size()), 1);
        QVERIFY(table.lookup("TL1A").country);
        // TR comes after all the damaged aliases, so parsing continues past them.
        QVERIFY(table.lookup("TR1A").country);
        for (const char *call : {"TM1A", "TN1A", "TO1A", "TP1A", "TQ1A"})
            QVERIFY2(!table.lookup(call).country, call);
    }

    void emptyTableKnowsNothing()
    {
        // A default-constructed table has parsed nothing, and lookup and byEntity must cope with
        // that.
        const CountryTable table;
        QVERIFY(table.isEmpty());
        QVERIFY(!table.lookup("W1AW").country);
        QVERIFY(!table.byEntity(291));
    }

private:
    // Filled once in initTestCase and only read by the slots after it.
    CountryTable table_;
};

QTEST_GUILESS_MAIN(TestCountryTable)
#include "tst_countrytable.moc"
