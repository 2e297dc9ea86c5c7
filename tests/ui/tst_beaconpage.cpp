// The Properties sheet's Beacon page: its texts, the interval in whole minutes and its counter,
// the beacon file and its Browse, and what OK reloads (the next beacon 10 seconds later).
#include "beacon.h"
#include "propertiesfixture.h"

class TestBeaconPage : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        checkPageTexts(BeaconTab, {"BeaconFile",
                                   "The Beacon File Must be in the Current Directory.The file Must "
                                   "be DOSTEXT File.",
                                   "Browse", "Beacon Every",
                                   "Enter The Time Intervals in Minutes. A value of 0 Disables the "
                                   "Beacon."});
    }

    // The minutes take digits only; typing is limited only by what the setting holds, the counter
    // steps within 0..10000.
    void minutes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("digits") << "1a5" << 0 << 15 << QByteArray("900");
        QTest::newRow("over the counter") << "20000" << 0 << 20000 << QByteArray("1200000");
        QTest::newRow("steps back into range") << "20000" << -1 << 10000 << QByteArray("600000");
        QTest::newRow("top") << "9999" << 5 << 10000 << QByteArray("600000");
        QTest::newRow("bottom") << "1" << -3 << 0 << QByteArray("0");
    }
    void minutes()
    {
        QFETCH(QString, typed);
        QFETCH(int, steps);
        QFETCH(int, shown);
        QFETCH(QByteArray, stored);
        checkMinuteField(BeaconTab, typed, steps, shown, "PACKET", "BEACONEVERY", stored);
    }

    // The file name is never longer than what the program reads back, in bytes.
    void fileName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("cut") << QString(300, u'b') << QByteArray(259, 'b');
        QTest::newRow("two bytes a letter")
            << QString(200, QChar(0x3b1)) << QString(129, QChar(0x3b1)).toUtf8();
    }
    void fileName()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        checkFieldStores(BeaconTab, "beaconFile", typed, "PACKET", "BTEXTFILE", stored);
    }

    void browse_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("chosen") << 1;
        QTest::newRow("cancelled") << 0;
    }
    void browse()
    {
        QFETCH(int, choice);
        checkBrowse(BeaconTab, "browseBeaconFile", "beaconFile", QStringLiteral("Beacon File"),
                    choice, "PACKET", "BTEXTFILE");
    }

    // Only the Beacon page looked at, then OK: the two beacon keys are the file's only change
    // (the interval in whole minutes), the next beacon is due 10 seconds after the OK, and the
    // calls reloaded while idle are those start-up reads (one default per key).
    void beaconPageOnly_data()
    {
        QTest::addColumn<QByteArray>("every");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("90 seconds") << QByteArray("90") << 1 << QByteArray("60");
        QTest::newRow("59 seconds") << QByteArray("59") << 0 << QByteArray("0");
        QTest::newRow("absent") << QByteArray() << 60 << QByteArray("3600");
        QTest::newRow("zero") << QByteArray("0") << 0 << QByteArray("0");
        QTest::newRow("no number") << QByteArray("abc") << 0 << QByteArray("0");
        QTest::newRow("negative") << QByteArray("-600") << 0 << QByteArray("0");
        QTest::newRow("beyond 32 bits")
            << QByteArray("99999999999") << 35791394 << QByteArray("2147483640");
    }
    void beaconPageOnly()
    {
        QFETCH(QByteArray, every);
        QFETCH(int, minutes);
        QFETCH(QByteArray, stored);
        QByteArray before = OperatorsFile;
        if (!every.isNull())
            before = IniFile::withValue(before, "PACKET", "BEACONEVERY", every);
        else
            before.replace("BEACONEVERY=90\r\n", "");
        Station station(before);
        station.clock.t += 1000;
        station.properties([&](PropertiesSheet &sheet) {
            QCOMPARE(child<CounterField>(sheet, "beaconMinutes")->value(), minutes);
            QCOMPARE(child<QLineEdit>(sheet, "beaconFile")->text(), QStringLiteral("BEACON.TXT"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.file(), withValues(before, {{"PACKET", "BEACONEVERY", stored.constData()},
                                                     {"PACKET", "BTEXTFILE", "BEACON.TXT"}}));
        QCOMPARE(station.session().beacon()->nextDue(), station.clock.t + Beacon::FirstDelay);
        const RadioCalls &calls = station.session().radioCalls();
        QCOMPARE(calls.myCall, QByteArray("XQ7VUX-12"));
        QCOMPARE(calls.clusterCall, QByteArray("CLUSTER"));
    }
};

QTEST_MAIN(TestBeaconPage)
#include "tst_beaconpage.moc"
