// The watch list: which spots it matches and why (calls with wildcards, countries by name and by
// prefix, needs, band and mode limits, nothing), and the [ALERTS] keys read back after a write and
// from values an operator or a broken file may hold.
#include "alertsettings.h"
#include "inifile.h"
#include "packagecountries.h"
#include "tempfile.h"
#include "watchlist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Kind = WatchEntry::Kind;

namespace {

// Function-local static, so the package table is built once on first call and every test row
// shares it; initTestCase checks it is not empty before any row depends on it.
const CountryTable &countries()
{
    static const CountryTable table = packagecountries::table();
    return table;
}

// The list the way the settings file writes it: "CALLS=...|COUNTRIES=...|NEEDS=...".
WatchList listOf(const QByteArray &text)
{
    // Splits the text on '|' and reads each part as KEY=value, skipping parts without '='; for
    // "CALLS=VP8PJ[40m],VP8*" the one part gives key CALLS and value "VP8PJ[40m],VP8*", which
    // parseEntries turns into two call entries.
    WatchList list;
    for (const QByteArray &part : text.split('|')) {
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = part.left(eq);
        // Any key other than CALLS or COUNTRIES falls through to Need, so an unknown key is parsed
        // as a needs list rather than ignored.
        const Kind kind = key == "CALLS"       ? Kind::Call
                          : key == "COUNTRIES" ? Kind::Country
                                               : Kind::Need;
        // Only the first '=' divides key from value, so a value may itself hold '='.
        for (WatchEntry &e : watchtext::parseEntries(kind, part.mid(eq + 1)))
            list.entries.push_back(std::move(e));
    }
    // Resolve runs after all parts are pushed, so every country entry is looked up against the
    // full table; the returned unknown entries are not used here.
    list.resolve(countries());
    return list;
}

// Maps the test's need column to a Need; the empty text of the call and country rows, or any other
// word, gives Need::Unknown.
Need needNamed(const QByteArray &name)
{
    if (name == "country")
        return Need::NewCountry;
    if (name == "band")
        return Need::NewBand;
    if (name == "mode")
        return Need::NewMode;
    if (name == "worked")
        return Need::Worked;
    return Need::Unknown;
}

} // namespace

class TestWatchList : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // Every test uses the same file name in one temporary directory, so tests that must start
    // without a file remove it first; the directory and its file go when the test object is
    // destroyed.
    QString path() const { return dir_.filePath(QStringLiteral("DORIVIDE.INI")); }
    void writeFile(const QByteArray &text) { writeTempFile(dir_, "DORIVIDE.INI", text); }

private slots:
    // Fails the run at once, with packagecountries::missing as the message, when no country table
    // could be loaded, since every country and need row relies on it.
    void initTestCase() { QVERIFY2(!countries().isEmpty(), packagecountries::missing); }

    // Columns: list in listOf's text form, the spot's call, frequency and comment, the need as a
    // needNamed word, and the reason match should return; an empty reason means no match.
    void match_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QByteArray>("frequency");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<QByteArray>("need");
        QTest::addColumn<QByteArray>("reason");

        // Calls.
        QTest::newRow("exact call")
            << QByteArray("CALLS=3Y0*,VP8PJ") << QByteArray("VP8PJ") << QByteArray("14025.0")
            << QByteArray("CW") << QByteArray() << QByteArray("call VP8PJ");
        QTest::newRow("wildcard call")
            << QByteArray("CALLS=3Y0*,VP8PJ") << QByteArray("3Y0J") << QByteArray("14025.0")
            << QByteArray() << QByteArray() << QByteArray("call 3Y0*");
        QTest::newRow("portable wildcard, lower case written")
            << QByteArray("CALLS=*/p") << QByteArray("F5XYZ/P") << QByteArray("7010.0")
            << QByteArray() << QByteArray() << QByteArray("call */P");
        QTest::newRow("other call")
            << QByteArray("CALLS=3Y0*,VP8PJ") << QByteArray("VP8PK") << QByteArray("14025.0")
            << QByteArray() << QByteArray() << QByteArray();
        // Countries by name, by the beginning of a name, and by prefix.
        QTest::newRow("country by whole name")
            << QByteArray("COUNTRIES=south georgia island") << QByteArray("VP8SGI")
            << QByteArray("14025.0") << QByteArray() << QByteArray()
            << QByteArray("country South Georgia Island");
        QTest::newRow("country by the name's beginning")
            << QByteArray("COUNTRIES=South Georgia") << QByteArray("VP8SGI")
            << QByteArray("14025.0") << QByteArray() << QByteArray()
            << QByteArray("country South Georgia Island");
        QTest::newRow("country name holding a comma")
            << QByteArray("COUNTRIES=Juan de Nova, Europa;Bouvet") << QByteArray("FT4JA")
            << QByteArray("14025.0") << QByteArray() << QByteArray()
            << QByteArray("country Juan de Nova, Europa");
        QTest::newRow("country by prefix")
            << QByteArray("COUNTRIES=JA") << QByteArray("JA1BRK") << QByteArray("21025.0")
            << QByteArray() << QByteArray() << QByteArray("country Japan");
        QTest::newRow("country by prefix, call of another")
            << QByteArray("COUNTRIES=JA") << QByteArray("DL6FBL") << QByteArray("21025.0")
            << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("name beginning two countries names none")
            << QByteArray("COUNTRIES=South") << QByteArray("VP8SGI") << QByteArray("14025.0")
            << QByteArray() << QByteArray() << QByteArray();
        // Needs.
        QTest::newRow("new country")
            << QByteArray("NEEDS=NEWCOUNTRY") << QByteArray("VP8SGI") << QByteArray("14025.0")
            << QByteArray() << QByteArray("country")
            << QByteArray("new country South Georgia Island");
        QTest::newRow("new band") << QByteArray("NEEDS=NEWCOUNTRY,NEWBAND") << QByteArray("DL6FBL")
                                  << QByteArray("21025.0") << QByteArray() << QByteArray("band")
                                  << QByteArray("new band Fed. Rep. of Germany on 15m");
        QTest::newRow("new mode") << QByteArray("NEEDS=NEWMODE") << QByteArray("JA1BRK")
                                  << QByteArray("14074.0") << QByteArray("FT8")
                                  << QByteArray("mode") << QByteArray("new mode Japan in digital");
        QTest::newRow("need not watched")
            << QByteArray("NEEDS=NEWCOUNTRY") << QByteArray("DL6FBL") << QByteArray("21025.0")
            << QByteArray() << QByteArray("band") << QByteArray();
        QTest::newRow("worked is never a need")
            << QByteArray("NEEDS=NEWCOUNTRY,NEWBAND,NEWMODE") << QByteArray("DL6FBL")
            << QByteArray("21025.0") << QByteArray() << QByteArray("worked") << QByteArray();
        QTest::newRow("a need says most")
            << QByteArray("CALLS=VP8SGI|NEEDS=NEWCOUNTRY") << QByteArray("VP8SGI")
            << QByteArray("14025.0") << QByteArray() << QByteArray("country")
            << QByteArray("new country South Georgia Island");
        // Band and mode limits, per entry.
        QTest::newRow("band limit met")
            << QByteArray("CALLS=VP8PJ[20m 17m]") << QByteArray("VP8PJ") << QByteArray("14025.0")
            << QByteArray() << QByteArray() << QByteArray("call VP8PJ");
        QTest::newRow("band limit not met")
            << QByteArray("CALLS=VP8PJ[40m,17m]") << QByteArray("VP8PJ") << QByteArray("14025.0")
            << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("mode limit met")
            << QByteArray("NEEDS=NEWCOUNTRY[CW]") << QByteArray("VP8SGI") << QByteArray("14025.0")
            << QByteArray("CW 22 dB") << QByteArray("country")
            << QByteArray("new country South Georgia Island");
        QTest::newRow("mode limit not met")
            << QByteArray("NEEDS=NEWCOUNTRY[CW]") << QByteArray("VP8SGI") << QByteArray("14074.0")
            << QByteArray("FT8") << QByteArray("country") << QByteArray();
        QTest::newRow("limit on one entry, the other open")
            << QByteArray("CALLS=VP8PJ[40m],VP8*") << QByteArray("VP8PJ") << QByteArray("14025.0")
            << QByteArray() << QByteArray() << QByteArray("call VP8*");
        QTest::newRow("band limit, no band known")
            << QByteArray("CALLS=VP8PJ[20m]") << QByteArray("VP8PJ") << QByteArray("99999999.0")
            << QByteArray() << QByteArray() << QByteArray();
        // Nothing to watch.
        QTest::newRow("empty list") << QByteArray() << QByteArray("VP8PJ") << QByteArray("14025.0")
                                    << QByteArray() << QByteArray("country") << QByteArray();
        QTest::newRow("need of an unknown country")
            << QByteArray("NEEDS=NEWCOUNTRY") << QByteArray("QQ0QQ") << QByteArray("14025.0")
            << QByteArray() << QByteArray("country") << QByteArray();
    }

    // Each row locates the spot against the shared table with G3SXW as spotter, sets the need,
    // then builds the list and asks it for the match reason.
    void match()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, call);
        QFETCH(QByteArray, frequency);
        QFETCH(QByteArray, comment);
        QFETCH(QByteArray, need);
        QFETCH(QByteArray, reason);
        SpotPlace place = spotplace::locate(countries(), call, "G3SXW", frequency, comment);
        // The need column is used only when locate found a country, so in the unknown-country row
        // QQ0QQ gets Need::Unknown even though the column says "country".
        place.need = place.country ? needNamed(need) : Need::Unknown;
        QCOMPARE(listOf(list).match(call, place), reason);
    }

    void unknownCountriesAreTold()
    {
        // Of the three entries "VP8" resolves as a prefix; the other two name no country, and a
        // second resolve returns pointers to them in the order they were written.
        WatchList list = listOf("COUNTRIES=Atlantis;VP8;Narnia Island");
        const auto unknown = list.resolve(countries());
        QCOMPARE(unknown.size(), std::size_t(2));
        QCOMPARE(unknown[0]->text, QByteArray("Atlantis"));
        QCOMPARE(unknown[1]->text, QByteArray("Narnia Island"));
    }

    // Reading from a path with no file gives an empty watch list, no sound file and a 600 second
    // quiet time, and does not create the file.
    void defaultsWithoutFile()
    {
        QFile::remove(path());
        IniFile settings(path());
        const AlertSettings s = AlertSettings::read(settings);
        QVERIFY(s.watch.isEmpty());
        QVERIFY(s.soundFile.isEmpty());
        QCOMPARE(s.quietSeconds, 600);
        QVERIFY(!QFile::exists(path()));
    }

    // Each kind is parsed from its own text and the entries are collected in one list, which is
    // written and read back through a fresh IniFile.
    void roundTrip()
    {
        QFile::remove(path());
        AlertSettings s;
        for (const Kind kind : {Kind::Call, Kind::Country, Kind::Need}) {
            const QByteArray text = kind == Kind::Call      ? "3Y0*,VP8PJ[20m 17m CW],*/P"
                                    : kind == Kind::Country ? "Juan de Nova, Europa[160m];JA"
                                                            : "NEWCOUNTRY,NEWBAND[6m FT8]";
            for (WatchEntry &e : watchtext::parseEntries(kind, text))
                s.watch.entries.push_back(std::move(e));
        }
        // 3 calls, 2 countries and 2 needs make 7; country text is split on ';', so "Juan de Nova,
        // Europa[160m]" stays one entry with its limit.
        QCOMPARE(s.watch.entries.size(), std::size_t(7));
        s.soundFile = "/home/op/sounds/bell.wav";
        s.quietSeconds = 1800;
        {
            // The inner scope ends this IniFile before the second opens the same path, as a
            // restart would.
            IniFile settings(path());
            s.write(settings);
        }
        IniFile again(path()); // as after a restart
        // The raw keys read back exactly as the texts that were parsed, limits and separators
        // included, and the settings read from them compare equal to those written.
        QCOMPARE(again.read(keys::AlertCalls), QByteArray("3Y0*,VP8PJ[20m 17m CW],*/P"));
        QCOMPARE(again.read(keys::AlertCountries), QByteArray("Juan de Nova, Europa[160m];JA"));
        QCOMPARE(again.read(keys::AlertNeeds), QByteArray("NEWCOUNTRY,NEWBAND[6m FT8]"));
        QCOMPARE(AlertSettings::read(again), s);
    }

    // The file column is the body placed under [ALERTS]; the list columns are what listText gives
    // back for each kind, and quietSeconds is QUIETMINUTES times 60 or the default 600 when the
    // value is rejected.
    void hostileValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("calls");
        QTest::addColumn<QByteArray>("countries");
        QTest::addColumn<QByteArray>("needs");
        QTest::addColumn<int>("quietSeconds");

        // VP8PJ[20m XX] has an unknown limit word, VP8PJ[] an empty limit and K1[20m an unclosed
        // one; WORKED and SOMETHING are not needs and NEWMODE[CW is unclosed, so only 3Y0* and
        // NEWCOUNTRY survive.
        QTest::newRow("unknown words and limits leave their entry out")
            << QByteArray("CALLS=VP8PJ[20m XX],3Y0*,VP8PJ[],K1[20m\n"
                          "NEEDS=NEWCOUNTRY,WORKED,SOMETHING,NEWMODE[CW\n")
            << QByteArray("3Y0*") << QByteArray() << QByteArray("NEWCOUNTRY") << 600;
        QTest::newRow("characters no call holds")
            << QByteArray("CALLS=VP8<PJ>,DL1ABC,\x01\x02,K1 ABC\n") << QByteArray("DL1ABC")
            << QByteArray() << QByteArray() << 600;
        QTest::newRow("a pattern longer than any call")
            << QByteArray("CALLS=" + QByteArray(40, 'A') + ",VP8PJ\n") << QByteArray("VP8PJ")
            << QByteArray() << QByteArray() << 600;
        // Calls are trimmed and kept once regardless of case, so " vp8pj " is dropped as a repeat
        // of VP8PJ, while the country names Japan and japan are both kept.
        QTest::newRow("repeats kept once, separators piled up")
            << QByteArray("CALLS=,,VP8PJ, vp8pj ,,\nCOUNTRIES=;;Japan;;japan;\n")
            << QByteArray("VP8PJ") << QByteArray("Japan;japan") << QByteArray() << 600;
        QTest::newRow("quiet time: letters") << QByteArray("QUIETMINUTES=abc\n") << QByteArray()
                                             << QByteArray() << QByteArray() << 600;
        QTest::newRow("quiet time: negative") << QByteArray("QUIETMINUTES=-5\n") << QByteArray()
                                              << QByteArray() << QByteArray() << 600;
        QTest::newRow("quiet time: beyond a day")
            << QByteArray("QUIETMINUTES=1441\n") << QByteArray() << QByteArray() << QByteArray()
            << 600;
        QTest::newRow("quiet time: trailing rubbish")
            << QByteArray("QUIETMINUTES=5x\n") << QByteArray() << QByteArray() << QByteArray()
            << 600;
        QTest::newRow("quiet time: none")
            << QByteArray("QUIETMINUTES=0\n") << QByteArray() << QByteArray() << QByteArray() << 0;
        // Spaces around the number are accepted: 1440 minutes is 86400 seconds, the largest value
        // kept, as 1441 falls back to 600.
        QTest::newRow("quiet time: a day") << QByteArray("QUIETMINUTES= 1440 \n") << QByteArray()
                                           << QByteArray() << QByteArray() << 86400;
    }

    // Writes the section header and body to the file, then checks each kind's entries and the
    // quiet time read from it.
    void hostileValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, calls);
        QFETCH(QByteArray, countries);
        QFETCH(QByteArray, needs);
        QFETCH(int, quietSeconds);
        writeFile("[ALERTS]\n" + file);
        IniFile settings(path());
        const AlertSettings s = AlertSettings::read(settings);
        QCOMPARE(watchtext::listText(Kind::Call, s.watch.entries), calls);
        QCOMPARE(watchtext::listText(Kind::Country, s.watch.entries), countries);
        QCOMPARE(watchtext::listText(Kind::Need, s.watch.entries), needs);
        QCOMPARE(s.quietSeconds, quietSeconds);
    }

    // Only the good entry VP8PJ is returned; bad receives the first rejected entry trimmed of its
    // leading space, and the later bad K1< is not reported.
    void firstBadEntryIsTold()
    {
        QByteArray bad;
        const auto entries = watchtext::parseEntries(Kind::Call, "VP8PJ, 3Y0*[30cm], K1<", &bad);
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(bad, QByteArray("3Y0*[30cm]"));
    }

    // 300 entries of the form K<i>ABC give a calls text longer than the key can hold, so the
    // writer must drop entries at the end rather than cut one in the middle.
    void longListKeepsWholeEntries()
    {
        QFile::remove(path());
        AlertSettings s;
        for (int i = 0; i < 300; ++i) {
            WatchEntry e;
            e.text = "K" + QByteArray::number(i) + "ABC";
            s.watch.entries.push_back(e);
        }
        {
            IniFile settings(path());
            s.write(settings);
        }
        IniFile again(path());
        const QByteArray written = again.read(keys::AlertCalls);
        // The written text stays strictly below the key's buffer size and still ends in "ABC", the
        // end of a whole entry.
        QVERIFY(written.size() < keys::AlertCalls.bufferSize);
        QVERIFY(written.endsWith("ABC"));
        const AlertSettings back = AlertSettings::read(again);
        QVERIFY(back.watch.entries.size() > 50);
        // The entries read back are the first ones written, so the last read equals the written
        // entry at the same index.
        QCOMPARE(back.watch.entries.back().text,
                 s.watch.entries[back.watch.entries.size() - 1].text);
    }
};

// Builds main with a QCoreApplication and no GUI; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestWatchList)
#include "tst_watchlist.moc"
