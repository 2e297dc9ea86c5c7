// The station as a session without widgets sees it: every new spot placed (country, zones,
// bearing, distance, need) from a folder with no settings file and from [STATION] settings; a
// missing or damaged country file; the log and its needs; the rig and the rotator through the real
// Hamlib daemons, and without them.
#include "freezeguard.h"
#include "hamlibdaemon.h"
#include "homestation.h"
#include "inifile.h"
#include "nofile.h"
#include "packagecountries.h"
#include "samplelog.h"
#include "session.h"
#include "sessionfakes.h"
#include "spots.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

constexpr int Generous = 15000; // ms; waits for threads and daemons, never measures them

// A session in a folder of its own, with every port recorded.
struct Bench : SessionFakes {
    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("DORIVIDE.INI"))};
    FakeClock clock;
    std::unique_ptr<Session> session;

    // Starts the session and waits until the country file is read (off this thread).
    void start()
    {
        session = std::make_unique<Session>(settings, &clock);
        session->setUp(ports());
        settle();
    }
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!homeStation().countriesLoading(), Generous); }
    QByteArray file(const char *name, const QByteArray &content)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        return QFile::encodeName(path);
    }
    // Adds a spot the way the decoder does; its store slot.
    int add(const QByteArray &dx, const QByteArray &frequency, const QByteArray &comment = "")
    {
        if (!session->spotList().addSpot(makeSpot(dx, frequency, comment), SpotSource::Announced))
            return -1;
        return session->spotStore().newestSlot();
    }
    const SpotPlace &place(int slot) const { return session->spotStore().place(slot); }
    HomeStation &homeStation() { return session->homeStation(); }
};

} // namespace

class TestHomeStation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!packagecountries::text().isEmpty(), packagecountries::missing);
    }

    void withoutSettingsFile()
    {
        Bench b;
        b.start();
        const int slot = b.add("VK2IO", "14025.0", "CW 20 dB");
        const SpotPlace &p = b.place(slot);
        QVERIFY(p.country);
        QCOMPARE(p.country->name, QByteArray("Australia"));
        QCOMPARE(QByteArray(p.continent), QByteArray("OC"));
        QCOMPARE(p.cqZone, 30);
        QCOMPARE(QByteArray(p.spotterContinent), QByteArray("EU"));
        QCOMPARE(p.mode, bandplan::Mode::Cw);
        // No locator: no bearing; no log: no need.
        QCOMPARE(p.bearing, -1);
        QCOMPARE(p.distanceKm, -1);
        QCOMPARE(p.need, Need::Unknown);
        // The defaults: the package's country file, the rig and rotator through the daemons.
        QVERIFY(!b.terminal.all().contains("Country file"));
        QVERIFY(b.homeStation().hasRig());
        QVERIFY(b.homeStation().hasRotator());
        QVERIFY(!b.homeStation().hasLog());
        QCOMPARE(b.homeStation().settings().rigPort, QByteArray("localhost:4532"));
        QCOMPARE(b.homeStation().settings().rotPort, QByteArray("localhost:4533"));
        // A repeat is not stored again, so not looked up again.
        QCOMPARE(b.add("VK2IO", "14025.0", "CW 20 dB"), -1);
        QCOMPARE(b.homeStation().needOf(slot).verdict, QByteArray(texts::NeedNoLog));
    }

    void locatorGivesBearingAndDistance_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<int>("bearing");
        QTest::addColumn<int>("distance");
        // Hamlib's qrb() from JO01 to the countries' positions in the package's file.
        QTest::newRow("Svalbard") << QByteArray("JW/DL6FBL") << 7 << 3009;
        QTest::newRow("USA") << QByteArray("W1AW") << 297 << 7014;
        QTest::newRow("Australia") << QByteArray("VK2IO") << 72 << 14868;
    }
    void locatorGivesBearingAndDistance()
    {
        QFETCH(QByteArray, call);
        QFETCH(int, bearing);
        QFETCH(int, distance);
        Bench b;
        b.settings.write(keys::Locator, "jo01");
        b.start();
        const SpotPlace &p = b.place(b.add(call, "14025.0"));
        QCOMPARE(p.bearing, bearing);
        QVERIFY2(qAbs(p.distanceKm - distance) <= 2, qPrintable(QString::number(p.distanceKm)));
    }

    void badLocatorSaysSo()
    {
        Bench b;
        b.settings.write(keys::Locator, "ZZ99");
        b.start();
        QVERIFY(b.terminal.all().contains("[STATION] LOCATOR \"ZZ99\" is no Maidenhead locator"));
        QCOMPARE(b.place(b.add("W1AW", "14025.0")).bearing, -1);
    }

    void missingCountryFileSaysOnceWhereAndHow()
    {
        Bench b;
        b.settings.write(keys::CountryFile, "/nonexistent/cty.dat");
        b.start();
        const QByteArray text = b.terminal.all();
        QCOMPARE(text.count("Country file /nonexistent/cty.dat could not be read"), 1);
        QVERIFY(text.contains("apt install hamradio-files"));
        const SpotPlace &p = b.place(b.add("W1AW", "14025.0"));
        QVERIFY(!p.country);
        QCOMPARE(QByteArray(p.continent), QByteArray());
        b.session->reloadStation(); // nothing changed: nothing said again
        QCOMPARE(b.terminal.all().count("could not be read"), 1);
        // Pointing the key at the real file brings the countries to the stored spots.
        b.settings.write(keys::CountryFile, packagecountries::path);
        const int before = b.view.placesChanges;
        b.session->reloadStation();
        b.settle();
        QCOMPARE(b.place(0).country->name, QByteArray("United States of America"));
        QCOMPARE(b.view.placesChanges, before + 1);
    }

    // What is no country file: said once with its reason, read off this thread so the start-up
    // never waits for it, and the spots are stored all the same.
    void countryFileThatIsNoFile_data()
    {
        nofile::addCommonRows();
        QTest::newRow("200 MB") << QByteArray("large")
                                << QByteArray("209715200 bytes, more than a country file may have "
                                              "(8 MB)");
    }
    void countryFileThatIsNoFile()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, problem);
        Bench b;
        const QByteArray path = nofile::make(
            kind, QFile::encodeName(b.dir.filePath(QStringLiteral("cty.dat"))), 200 * 1024 * 1024);
        QVERIFY(!path.isEmpty());
        b.settings.write(keys::CountryFile, path);
        FreezeGuard guard(2000);
        b.session = std::make_unique<Session>(b.settings, &b.clock);
        b.session->setUp(b.ports());
        QVERIFY(b.homeStation().countriesLoading()); // not read on this thread
        b.settle();
        const QByteArray line =
            "*** Country file " + path + " could not be read (" + problem + "):";
        QCOMPARE(b.terminal.all().count(line), 1);
        QCOMPARE(b.add("W1AW", "14025.0"), 0);
        QVERIFY(!b.place(0).country);
        b.settings.write(keys::Locator, "JO01"); // the station changes, the country file not
        b.session->reloadStation();
        QCOMPARE(b.terminal.all().count("Country file"), 1);
    }

    void damagedCountryFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("binary") << QByteArray(70000, '\x01')
                                << QByteArray("no country records in it");
        QTest::newRow("empty") << QByteArray() << QByteArray("no country records in it");
        QTest::newRow("truncated package file")
            << packagecountries::text().left(20000) << QByteArray();
        QTest::newRow("one damaged record")
            << QByteArray("Bad: xx: 1: EU: 1: 1: 0: BA:\n BA;\n") + packagecountries::text()
            << QByteArray("1 damaged records left out");
    }
    void damagedCountryFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, said);
        Bench b;
        b.settings.write(keys::CountryFile, b.file("cty.dat", content));
        b.start();
        if (!said.isEmpty())
            QVERIFY2(b.terminal.all().contains(said), b.terminal.all().constData());
        b.add("W1AW", "14025.0"); // runs, whatever it knows
        QCOMPARE(b.session->spotStore().count(), 1);
    }

    void logMarksWhatIsNeeded()
    {
        Bench b;
        b.start();
        const int newCountry = b.add("VK2IO", "14025.0", "CW");
        const int newBand = b.add("DL2ABC", "21025.0", "CW");
        const int newMode = b.add("DL2ABC", "14074.0", "FT8");
        const int worked = b.add("W1AW", "21250.0", "SSB");
        b.settings.write(keys::LogFile, b.file("log.adi", samplelog::text));
        b.session->reloadStation();
        QCOMPARE(b.homeStation().needOf(newCountry).verdict, QByteArray(texts::NeedLogLoading));
        // The log loads off this thread; then the stored spots are judged afresh.
        QTRY_VERIFY_WITH_TIMEOUT(b.homeStation().worked(), Generous);
        QVERIFY(b.view.placesChanges > 0);
        QVERIFY(b.terminal.all().contains(
            QByteArray("QSOs, 2 damaged or unfinished records skipped.")));
        QCOMPARE(b.place(newCountry).need, Need::NewCountry);
        QCOMPARE(b.place(newBand).need, Need::NewBand);
        QCOMPARE(b.place(newMode).need, Need::NewMode);
        // The log holds no confirmation, and by default cards and LoTW count.
        QCOMPARE(b.place(worked).need, Need::Unconfirmed);
        QCOMPARE(b.homeStation().needOf(worked).verdict,
                 QByteArray("Worked, but not confirmed: United States of America on 15m in phone "
                            "(counted: QSL,LOTW)."));
        // With no confirmation counting, worked is worked: the stored spots are judged afresh.
        b.settings.write(keys::Confirmations, "");
        b.session->reloadStation();
        QCOMPARE(b.place(worked).need, Need::Worked);
        // A spot after the load is judged at once.
        QCOMPARE(b.place(b.add("I2ABC", "21025.0", "CW")).need, Need::Worked);

        QCOMPARE(b.homeStation().needOf(newCountry).verdict,
                 QByteArray("New country: no QSO with Australia in the log."));
        QCOMPARE(b.homeStation().needOf(newBand).verdict,
                 QByteArray("New band: Fed. Rep. of Germany worked, but not on 15m."));
        QCOMPARE(b.homeStation().needOf(newMode).verdict,
                 QByteArray("New mode: Fed. Rep. of Germany worked, but never in digital."));
        QCOMPARE(b.homeStation().needOf(worked).verdict,
                 QByteArray("Worked before: last QSO 2024-06-15 on 15m in USB (W1AW)."));
        QCOMPARE(b.homeStation().needOf(newCountry).heading,
                 QByteArray("VK2IO - Australia (OC, CQ 30), 14025.0 kHz (20m) CW"));
        QCOMPARE(b.homeStation().needOf(b.add("W1AW/MM", "14025.0")).verdict,
                 QByteArray("W1AW/MM counts for no country."));
    }

    void logChangesFollowTheSettings()
    {
        Bench b;
        b.start();
        const int slot = b.add("VK2IO", "14025.0", "CW");
        QCOMPARE(b.place(slot).need, Need::Unknown);
        b.settings.write(keys::LogFile, b.file("log.adi", samplelog::text));
        b.session->reloadStation();
        QTRY_COMPARE_WITH_TIMEOUT(b.place(slot).need, Need::NewCountry, Generous);
        // A log that cannot be read says why, and nothing is marked.
        b.settings.write(keys::LogFile, "/nonexistent/log.adi");
        b.session->reloadStation();
        QTRY_VERIFY_WITH_TIMEOUT(b.terminal.all().contains("Log /nonexistent/log.adi could not"),
                                 Generous);
        QCOMPARE(b.place(slot).need, Need::Unknown);
        QVERIFY(
            b.homeStation().needOf(slot).verdict.startsWith("The log /nonexistent/log.adi could"));
    }

    // A log named by a folder: said once, however often the folder changes.
    void logThatIsAFolderIsToldOnce()
    {
        Bench b;
        const QString folder = b.dir.filePath(QStringLiteral("logs"));
        QVERIFY(QDir().mkdir(folder));
        b.settings.write(keys::LogFile, QFile::encodeName(folder));
        b.start();
        const QByteArray line = "*** Log " + QFile::encodeName(folder) +
                                " could not be read (a folder, not a regular file).";
        QTRY_COMPARE_WITH_TIMEOUT(b.terminal.all().count(line), 1, Generous);
        for (int i = 0; i < 4; ++i) {
            QFile f(folder + QStringLiteral("/qso%1.adi").arg(i));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<CALL:4>W1AW<EOR>\n");
            f.close();
            QFile g(b.dir.filePath(QStringLiteral("beside%1.txt").arg(i)));
            QVERIFY(g.open(QIODevice::WriteOnly));
            QTest::qWait(3 * LogLoader::SettleMilliseconds);
        }
        QCOMPARE(b.terminal.all().count("*** Log "), 1);
        // Once it is a log, it is read; a later problem is told again.
        QVERIFY(QDir(folder).removeRecursively());
        QFile log(folder);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(samplelog::text);
        log.close();
        QTRY_VERIFY_WITH_TIMEOUT(b.homeStation().worked(), Generous);
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkdir(folder));
        QTRY_COMPARE_WITH_TIMEOUT(b.terminal.all().count(line), 2, Generous);
    }

    void tuneAndTurnThroughTheDaemons()
    {
        QVERIFY2(HamlibDaemon::installed(), "install libhamlib-utils");
        HamlibDaemon rig(HamlibDaemon::Rig);
        HamlibDaemon rotator(HamlibDaemon::Rotator);
        QVERIFY(rig.start());
        QVERIFY(rotator.start());
        Bench b;
        b.settings.write(keys::Locator, "JO01");
        b.settings.write(keys::RigPort, rig.address());
        b.settings.write(keys::RotPort, rotator.address());
        b.start();
        const int slot = b.add("JW/DL6FBL", "7012.5", "CW 17 dB 28 WPM");
        b.homeStation().tuneRig(slot);
        QTRY_COMPARE_WITH_TIMEOUT(b.devices.last(), QByteArray("Rig: 7012.5 kHz CW"), Generous);
        const QList<QByteArray> read = rig.ask({"f", "m"});
        QCOMPARE(read.value(0), QByteArray("7012500"));
        QCOMPARE(read.value(1), QByteArray("CW"));
        b.homeStation().turnAntenna(slot);
        QTRY_COMPARE_WITH_TIMEOUT(b.devices.last(), QByteArray("Rotator: turning to 7 degrees"),
                                  Generous);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(rotator.ask({"p"}).value(0).toDouble()), 7, Generous);

        // SSB by band convention: lower sideband on 40 m.
        b.homeStation().tuneRig(b.add("EA8/DL6FBL", "7150.0"));
        QTRY_COMPARE_WITH_TIMEOUT(b.devices.last(), QByteArray("Rig: 7150.0 kHz LSB"), Generous);
        QCOMPARE(rig.ask({"m"}).value(0), QByteArray("LSB"));
    }

    void noDaemonsNoBearing()
    {
        const QByteArray nobody = "127.0.0.1:" + QByteArray::number(HamlibDaemon::freePort());
        Bench b;
        b.settings.write(keys::RigPort, nobody);
        b.settings.write(keys::RotPort, nobody);
        b.start();
        const int slot = b.add("W1AW", "14025.0");
        b.homeStation().tuneRig(slot);
        QTRY_COMPARE_WITH_TIMEOUT(b.devices.last(), "Rig: connection refused on " + nobody,
                                  Generous);
        // Without a locator there is no bearing to turn to: said at once, nothing sent.
        b.homeStation().turnAntenna(slot);
        QCOMPARE(b.devices.last(),
                 QByteArray("Rotator: no bearing to W1AW (its country is unknown or [STATION] "
                            "LOCATOR is not set)"));
        // No box told of the rig or the rotator, whatever failed.
        for (const QByteArray &box : b.linkBoxes.messages + b.commandBoxes.messages) {
            QVERIFY2(!box.contains("Rig") && !box.contains("Rotator") && !box.contains(nobody),
                     box.constData());
        }
    }

    void noDevicesConfigured()
    {
        Bench b;
        b.settings.write(keys::RigModel, "0");
        b.settings.write(keys::RotModel, "0");
        b.start();
        QVERIFY(!b.homeStation().hasRig());
        QVERIFY(!b.homeStation().hasRotator());
        const int slot = b.add("W1AW", "14025.0");
        b.homeStation().tuneRig(slot);
        b.homeStation().turnAntenna(slot);
        QVERIFY(b.devices.lines.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHomeStation)
#include "tst_homestation.moc"
