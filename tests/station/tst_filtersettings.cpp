// The [FILTER] section: defaults without a file, a round trip through the file, and values an
// operator or a broken file may hold, each falling back to what the program can use.
#include "filtersettings.h"
#include "inifile.h"
#include "tempfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each slot works on DORIVIDE.INI in a temporary directory that lives as long as the test object.
// Most slots remove the file first, so no slot depends on what an earlier one wrote.
class TestFilterSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString path() const { return dir_.filePath(QStringLiteral("DORIVIDE.INI")); }
    void writeFile(const QByteArray &text) { writeTempFile(dir_, "DORIVIDE.INI", text); }

private slots:
    void defaultsWithoutFile()
    {
        QFile::remove(path());
        IniFile settings(path());
        const FilterSettings s = FilterSettings::read(settings);
        QVERIFY(s.filter.isOpen());
        QVERIFY(!s.speakOnlyShown);
        QVERIFY(s.barShown);
        QCOMPARE(s.merge.hz, 1000);
        QCOMPARE(s.merge.seconds, 600);
        QCOMPARE(s.bust.minSpotters, 3);
        QCOMPARE(s.bust.hz, 500);
        QCOMPARE(s.bust.seconds, 300);
        // Reading defaults must not create the file.
        QVERIFY(!QFile::exists(path()));
    }

    void roundTrip()
    {
        QFile::remove(path());
        FilterSettings s;
        s.filter.bands = filtertext::readBands("160m,20m,70cm");
        s.filter.modes = filtertext::readModes("CW,FT8");
        s.filter.dxContinents = filtertext::readContinents("SA,AN");
        s.filter.spotterContinents = filtertext::readContinents("EU");
        s.filter.cqZones = filtertext::readZones("1,13,40");
        s.filter.needs = filtertext::readNeeds("NEWCOUNTRY,WORKED");
        s.filter.calls = {"3Y0*", "VP8PJ", "*/P"};
        s.filter.hideSkimmers = true;
        s.speakOnlyShown = true;
        s.barShown = false;
        s.merge = {0, 1200};
        s.bust = {5, 300, 600};
        {
            IniFile settings(path());
            s.write(settings);
        }
        IniFile again(path()); // as after a restart
        // The whole struct is compared, so every field written must also be read back.
        QCOMPARE(FilterSettings::read(again), s);
        // Bands are written in band order, not as entered: "20m,11m,,  40M" in hostileValues comes
        // back "40m,20m".
        QCOMPARE(again.readString("FILTER", "BANDS", "", 256), QByteArray("160m,20m,70cm"));
        // "SA,AN" is written "AN,SA", so continents are also written in a fixed order.
        QCOMPARE(again.readString("FILTER", "DXCONTINENTS", "", 64), QByteArray("AN,SA"));
        QCOMPARE(again.readString("FILTER", "CQZONES", "", 64), QByteArray("1,13,40"));
        QCOMPARE(again.readString("FILTER", "CALLS", "", 64), QByteArray("3Y0*,VP8PJ,*/P"));
        QCOMPARE(again.readString("FILTER", "NEEDS", "", 64), QByteArray("NEWCOUNTRY,WORKED"));
        // merge.seconds 1200 is stored in minutes: 1200 / 60 = 20.
        QCOMPARE(again.readString("FILTER", "MERGEMINUTES", "", 64), QByteArray("20"));
    }

    void hostileValues_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("expect"); // the value as written back
        QTest::addColumn<QByteArray>("key");
        const auto row = [](const char *name, const char *line, const char *key,
                            const char *expect) {
            QTest::newRow(name) << QByteArray(line) << QByteArray(expect) << QByteArray(key);
        };
        // The unknown 11m, the empty entry and xyz are dropped. "  40M " is trimmed and
        // lower-cased to 40m.
        row("unknown band skipped", "BANDS=20m,11m,,  40M ,xyz", "BANDS", "40m,20m");
        row("band names only", "BANDS=14000", "BANDS", "");
        row("unknown mode skipped", "MODES=cw, olivia,FT8", "MODES", "CW,FT8");
        row("continents", "DXCONTINENTS=eu,XX,europe,SA", "DXCONTINENTS", "EU,SA");
        // 0, 41 and -5 lie outside zones 1 to 40, 99999999999 overflows an int, and x is no
        // number; only 13 and 40 remain.
        row("zones out of range", "CQZONES=0,13,41,-5,99999999999,x,40", "CQZONES", "13,40");
        row("needs", "NEEDS=newband,needed,WORKED", "NEEDS", "NEWBAND,WORKED");
        row("calls", "CALLS=vk* */p,,", "CALLS", "VK*,*/P");
        row("binary", "BANDS=\x01\xff\xfe 20m", "BANDS", "");
        row("flag not 0 or 1", "HIDESKIMMERS=7", "HIDESKIMMERS", "0");
        row("flag text", "BAR=yes", "BAR", "0"); // no number reads 0, as every number key
        // A negative or huge window falls back to the default of 1000 Hz, while 0 is kept as
        // merging off.
        row("negative merge window", "MERGEHZ=-1000", "MERGEHZ", "1000");
        row("huge merge window", "MERGEHZ=2147483647", "MERGEHZ", "1000");
        row("merge off", "MERGEHZ=0", "MERGEHZ", "0");
        // 100000 minutes is beyond 1440 in a day, so it falls back to 10, the default of 600
        // seconds.
        row("merge minutes beyond a day", "MERGEMINUTES=100000", "MERGEMINUTES", "10");
        row("merge minutes overflowing", "MERGEMINUTES=99999999999", "MERGEMINUTES", "10");
        row("one spotter is no evidence", "BUSTSPOTTERS=1", "BUSTSPOTTERS", "3");
        row("bust window", "BUSTHZ=250", "BUSTHZ", "250");
        // Zero bust minutes falls back to 5, the default of 300 seconds.
        row("bust minutes zero", "BUSTMINUTES=0", "BUSTMINUTES", "5");
    }
    // Each row reads one line, writes the settings back over the same file, then reads the raw
    // key. Expect is therefore what write produces from the cleaned value.
    void hostileValues()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, key);
        QFile::remove(path());
        // CRLF line endings as a Windows editor would save them.
        writeFile("[FILTER]\r\n" + line + "\r\n");
        IniFile settings(path());
        const FilterSettings s = FilterSettings::read(settings);
        s.write(settings);
        // A missing key would read back as "?".
        QTEST(settings.readString("FILTER", key, "?", 2000), "expect");
    }

    // More patterns than the key holds: the ones that fit are kept whole, none is cut.
    void longCallListKeepsWholePatterns()
    {
        QFile::remove(path());
        FilterSettings s;
        // 300 patterns of eight or nine characters each, more than the CALLS value holds.
        for (int i = 0; i < 300; ++i)
            s.filter.calls.append("DL" + QByteArray::number(i) + "ABC*");
        IniFile settings(path());
        s.write(settings);
        const QByteArrayList back = FilterSettings::read(settings).filter.calls;
        // Between 50 and 300 patterns survive, so the list was shortened but not emptied.
        QVERIFY(back.size() > 50 && back.size() < 300);
        // The kept patterns are the first ones, in order and unchanged, so no pattern was cut in
        // the middle.
        QCOMPARE(back, s.filter.calls.first(back.size()));
    }
};

QTEST_GUILESS_MAIN(TestFilterSettings)
#include "tst_filtersettings.moc"
