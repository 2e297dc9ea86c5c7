// The [STATION] keys as one value: their defaults in a folder without a settings file, a round
// trip through the file, and values as an operator may write them by hand.
#include "inifile.h"
#include "stationsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestStationSettings : public QObject
{
    Q_OBJECT

private slots:
    // With no file, read() gives the built-in [STATION] values: an empty locator and log file, and
    // rig and rotator model 2 on local ports 4532 and 4533. A rig and a rotator therefore count as
    // present, but a log does not.
    void defaultsWithoutFile()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        const StationSettings station = StationSettings::read(settings);
        QCOMPARE(station.locator, QByteArray());
        QCOMPARE(station.countryFile, QByteArray("/usr/share/hamradio-files/cty.dat"));
        QCOMPARE(station.rigModel, 2);
        QCOMPARE(station.rigPort, QByteArray("localhost:4532"));
        QCOMPARE(station.rotModel, 2);
        QCOMPARE(station.rotPort, QByteArray("localhost:4533"));
        QCOMPARE(station.logFile, QByteArray());
        QVERIFY(station.hasRig());
        QVERIFY(station.hasRotator());
        QVERIFY(!station.hasLog());
        QVERIFY(
            !QFile::exists(dir.filePath(QStringLiteral("DORIVIDE.INI")))); // reading writes nothing
    }

    // Every field except rotPort gets a value other than its default. The log path contains a
    // comma, and it must come back whole. read() must return a value equal to the one written.
    void roundTrip()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        StationSettings station;
        station.locator = "JO01AB";
        station.countryFile = "/home/op/cty.dat";
        station.rigModel = 3073;
        station.rigPort = "/dev/ttyUSB0";
        station.rotModel = 0;
        station.rotPort = "localhost:4533";
        station.logFile = "/home/op/log, with a comma.adi";
        station.write(settings);
        QCOMPARE(StationSettings::read(settings), station);
        // Numbers are stored as decimal text, so the plain string reader sees 3073.
        QCOMPARE(settings.readString("STATION", "RIGMODEL", "", 15), QByteArray("3073"));
        QVERIFY(!StationSettings::read(settings).hasRotator());
    }

    // The file is written by hand. Lowercase section and key names must still match, blanks around
    // values are dropped, a model that is not a number reads as 0, and a log file of only blanks
    // counts as no log.
    void handWrittenValues()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DORIVIDE.INI"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[station]\nlocator =  jo01  \nRIGMODEL=none\nLOGFILE=   \nrigport=" +
                   QByteArray(400, 'x') + "\n");
        file.close();
        IniFile settings(path);
        const StationSettings station = StationSettings::read(settings);
        QCOMPARE(station.locator, QByteArray("jo01"));
        QCOMPARE(station.rigModel, 0); // not a number: no rig
        QVERIFY(!station.hasLog());
        // The 400 x's come back as 259 characters. That is what a 260-byte buffer gives under the
        // size-minus-one rule that readString follows.
        QCOMPARE(station.rigPort.size(), 259); // cut to its buffer
    }
};

QTEST_GUILESS_MAIN(TestStationSettings)
#include "tst_stationsettings.moc"
