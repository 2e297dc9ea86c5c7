// The rig and rotator through Hamlib against the real daemons with their dummy devices (rigctld
// -m 1, rotctld -m 1, started here on free ports), read back with rigctl and rotctl; and without a
// daemon, or with one that never answers.
#include "hamlibdaemon.h"
#include "hamlibdevices.h"
#include "rigandrotator.h"

#include <QTcpServer>
#include <QTest>

#include <clocale>

namespace {

constexpr int Generous = 15000; // ms; waits for the daemons, never measures them

struct Lines {
    QByteArrayList all;
    RigAndRotator::Report report()
    {
        return [this](const QByteArray &line) { all << line; };
    }
    QByteArray last() const { return all.isEmpty() ? QByteArray() : all.last(); }
};

} // namespace

class TestRigAndRotator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(HamlibDaemon::installed(),
                 "rigctld, rotctld, rigctl or rotctl missing: install libhamlib-utils");
        // An operator's locale rather than "C": opening a device, Hamlib switches LC_NUMERIC and
        // back, which reads freed memory unless the process was made fit for it (the sanitizer
        // build sees that).
        QVERIFY(std::setlocale(LC_ALL, "C.UTF-8"));
    }

    void tunesTheDummyRig_data()
    {
        QTest::addColumn<double>("kHz");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QByteArray>("readMode");
        QTest::newRow("CW") << 14025.0 << QByteArray("CW") << QByteArray("CW");
        QTest::newRow("lower sideband") << 7150.5 << QByteArray("LSB") << QByteArray("LSB");
        QTest::newRow("FT8 as data on USB")
            << 21074.0 << QByteArray("PKTUSB") << QByteArray("PKTUSB");
        QTest::newRow("RTTY") << 14085.0 << QByteArray("RTTY") << QByteArray("RTTY");
    }
    void tunesTheDummyRig()
    {
        QFETCH(double, kHz);
        QFETCH(QByteArray, mode);
        HamlibDaemon daemon(HamlibDaemon::Rig);
        QVERIFY(daemon.start());
        Lines lines;
        RigAndRotator devices(lines.report());
        devices.setRig(2, daemon.address());
        const QByteArray what = QByteArray::number(kHz, 'f', 1) + " kHz " + mode;
        devices.tune(kHz, mode, what);
        // The call returns at once: only the request is shown so far.
        QCOMPARE(lines.all, QByteArrayList{"Rig: sending " + what});
        QTRY_COMPARE_WITH_TIMEOUT(lines.all.size(), 2, Generous);
        QCOMPARE(lines.last(), "Rig: " + what);
        const QList<QByteArray> read = daemon.ask({"f", "m"});
        QVERIFY(read.size() >= 2);
        QCOMPARE(read[0].toLongLong(), qint64(kHz * 1000));
        QTEST(read[1], "readMode");
    }

    void noModeKeepsTheRigsMode()
    {
        HamlibDaemon daemon(HamlibDaemon::Rig);
        QVERIFY(daemon.start());
        Lines lines;
        RigAndRotator devices(lines.report());
        devices.setRig(2, daemon.address());
        devices.tune(14025, "CW", "first");
        QTRY_COMPARE_WITH_TIMEOUT(lines.last(), QByteArray("Rig: first"), Generous);
        devices.tune(14090, {}, "second");
        QTRY_COMPARE_WITH_TIMEOUT(lines.last(), QByteArray("Rig: second"), Generous);
        const QList<QByteArray> read = daemon.ask({"f", "m"});
        QCOMPARE(read.value(0), QByteArray("14090000"));
        QCOMPARE(read.value(1), QByteArray("CW"));
    }

    void newestCommandWins()
    {
        HamlibDaemon daemon(HamlibDaemon::Rig);
        QVERIFY(daemon.start());
        Lines lines;
        RigAndRotator devices(lines.report());
        devices.setRig(2, daemon.address());
        for (int i = 0; i < 20; ++i)
            devices.tune(14000 + i, "CW", QByteArray::number(i));
        QTRY_COMPARE_WITH_TIMEOUT(lines.last(), QByteArray("Rig: 19"), Generous);
        QCOMPARE(daemon.ask({"f"}).value(0), QByteArray("14019000"));
        // Not every request reached the rig: the waiting ones gave way to newer ones.
        QVERIFY(lines.all.count(QByteArray("Rig: 19")) == 1);
        QVERIFY(lines.all.size() < 40);
    }

    // The rig's frequency read back for the spot dialog, also while a tune is under way (neither
    // takes the other's place); no answer at all without a daemon or without a rig.
    void readsTheRigsFrequency()
    {
        HamlibDaemon daemon(HamlibDaemon::Rig);
        QVERIFY(daemon.start());
        daemon.ask({"F", "7012500"});
        Lines lines;
        RigAndRotator devices(lines.report());
        devices.setRig(2, daemon.address());
        QList<double> read;
        devices.readFrequency([&](double kHz) { read << kHz; });
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, Generous);
        QCOMPARE(read.first(), 7012.5);

        devices.tune(14025.0, "CW", "14025.0 kHz CW");
        devices.readFrequency([&](double kHz) { read << kHz; });
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 2, Generous);
        QTRY_COMPARE_WITH_TIMEOUT(lines.last(), QByteArray("Rig: 14025.0 kHz CW"), Generous);
        QCOMPARE(daemon.ask({"f"}).value(0).toLongLong(), 14025000);

        QTcpServer nobody;
        QVERIFY(nobody.listen(QHostAddress::LocalHost, 0));
        const QByteArray gone = "127.0.0.1:" + QByteArray::number(nobody.serverPort());
        nobody.close();
        devices.setRig(2, gone);
        devices.readFrequency([&](double kHz) { read << kHz; });
        devices.setRig(0, {});
        devices.readFrequency([&](double kHz) { read << kHz; });
        QTest::qWait(500);
        QCOMPARE(read.size(), 2);
    }

    void turnsTheDummyRotator()
    {
        HamlibDaemon daemon(HamlibDaemon::Rotator);
        QVERIFY(daemon.start());
        Lines lines;
        RigAndRotator devices(lines.report());
        devices.setRotator(2, daemon.address());
        devices.turn(21);
        QCOMPARE(lines.all, QByteArrayList{"Rotator: sending 21 degrees"});
        QTRY_COMPARE_WITH_TIMEOUT(lines.last(), QByteArray("Rotator: turning to 21 degrees"),
                                  Generous);
        // The dummy turns at a few degrees a second from 0.
        QTRY_COMPARE_WITH_TIMEOUT(qRound(daemon.ask({"p"}).value(0).toDouble()), 21, Generous);
    }

    void rotatorRangeFromMinus180()
    {
        // A rotator that turns from -180 to 180 reaches 350 degrees as -10.
        HamlibDaemon daemon(HamlibDaemon::Rotator, {"-C", "min_az=-180,max_az=180"});
        QVERIFY(daemon.start());
        Lines lines;
        RigAndRotator devices(lines.report());
        devices.setRotator(2, daemon.address());
        devices.turn(350);
        QTRY_COMPARE_WITH_TIMEOUT(lines.last(), QByteArray("Rotator: turning to 350 degrees"),
                                  Generous);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(daemon.ask({"p"}).value(0).toDouble()), -10, Generous);
    }

    void noDaemonSaysSoAndTheNextCommandTriesAgain()
    {
        const quint16 port = HamlibDaemon::freePort();
        const QByteArray address = "127.0.0.1:" + QByteArray::number(port);
        Lines lines;
        RigAndRotator devices(lines.report());
        devices.setRig(2, address);
        devices.setRotator(2, address);
        devices.tune(14025, "CW", "14025.0 kHz CW");
        devices.turn(90);
        QTRY_COMPARE_WITH_TIMEOUT(lines.all.size(), 4, Generous);
        QVERIFY(lines.all.contains("Rig: connection refused on " + address));
        QVERIFY(lines.all.contains("Rotator: connection refused on " + address));

        HamlibDaemon daemon(HamlibDaemon::Rig);
        QVERIFY(daemon.start(port));
        devices.tune(14025, "CW", "14025.0 kHz CW");
        QTRY_COMPARE_WITH_TIMEOUT(lines.last(), QByteArray("Rig: 14025.0 kHz CW"), Generous);
        QCOMPARE(daemon.ask({"f"}).value(0), QByteArray("14025000"));
    }

    void rigThatNeverAnswersHoldsNobody()
    {
        // A port that takes the connection and never answers: Hamlib waits for its time-out on
        // the worker thread while the owner goes on, and goes away, without waiting.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        Lines lines;
        {
            RigAndRotator devices(lines.report());
            devices.setRig(2, "127.0.0.1:" + QByteArray::number(silent.serverPort()));
            devices.tune(14025, "CW", "14025.0 kHz CW");
            QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), Generous);
            devices.tune(14030, "CW", "14030.0 kHz CW"); // waits behind the hanging one
        }
        // The owner is gone, and the rig never answered: only the two requests were shown.
        QCOMPARE(lines.all,
                 (QByteArrayList{"Rig: sending 14025.0 kHz CW", "Rig: sending 14030.0 kHz CW"}));
    }

    void unknownModelAndNoDevice()
    {
        Lines lines;
        RigAndRotator devices(lines.report());
        QVERIFY(!devices.hasRig());
        devices.tune(14025, "CW", "x"); // no rig: nothing happens
        devices.turn(10);
        QVERIFY(lines.all.isEmpty());
        devices.setRig(987654, "127.0.0.1:1");
        devices.tune(14025, "CW", "x");
        QTRY_COMPARE_WITH_TIMEOUT(
            lines.last(), QByteArray("Rig: unknown rig model 987654 on 127.0.0.1:1"), Generous);
    }

    void modelLists()
    {
        const QList<hamlib::Model> rigs = hamlib::rigModels();
        const QList<hamlib::Model> rotators = hamlib::rotatorModels();
        QVERIFY(rigs.size() > 100);
        QVERIFY(rotators.size() > 10);
        const auto has = [](const QList<hamlib::Model> &models, int id, const char *name) {
            for (const hamlib::Model &m : models) {
                if (m.id == id)
                    return m.name.contains(name);
            }
            return false;
        };
        QVERIFY(has(rigs, 1, "Dummy"));
        QVERIFY(has(rigs, 2, "rigctl"));
        QVERIFY(has(rotators, 1, "Dummy"));
        QVERIFY(has(rotators, 2, "rotctl"));
    }
};

QTEST_GUILESS_MAIN(TestRigAndRotator)
#include "tst_rigandrotator.moc"
