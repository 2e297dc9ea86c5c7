// The beacon: its schedule on the fake clock, the operator's "&Beacon TX", and the file cut into
// frames as the link receives them.
#include "beacon.h"
#include "nofile.h"
#include "rig.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A controller with a beacon whose file is BEACON.TXT in the working directory (the default name).
struct BeaconRig : Rig {
    Beacon beacon{ctl, settings, &terminal};
    QString previousDir = QDir::currentPath();

    explicit BeaconRig(const QByteArray &every = {})
    {
        QDir::setCurrent(dir.path());
        if (!every.isNull())
            settings.writeString("PACKET", "BEACONEVERY", every);
        ctl.addTickTask(&beacon);
        beacon.readSettings(start);
    }
    ~BeaconRig() { QDir::setCurrent(previousDir); }
    bool writeFile(const QByteArray &content) const
    {
        QFile f(QStringLiteral("BEACON.TXT"));
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }
    // The seconds after start at which a beacon went out, ticking every 3 s up to the given time.
    QList<qint64> sendTimes(qint64 until)
    {
        QList<qint64> times;
        while (clock.t + 3 <= start + until) {
            const qsizetype before = link.sent.size();
            tickAt(clock.t + 3 - start);
            if (link.sent.size() != before)
                times << clock.t - start;
        }
        return times;
    }
};

} // namespace

class TestBeacon : public QObject
{
    Q_OBJECT

private slots:
    void schedule_data()
    {
        QTest::addColumn<QByteArray>("every"); // null: the key is absent
        QTest::addColumn<qint64>("until");
        QTest::addColumn<QList<qint64>>("times");
        QTest::newRow("default hour")
            << QByteArray() << qint64(7300) << QList<qint64>{12, 3612, 7212};
        QTest::newRow("every minute")
            << QByteArray("60") << qint64(200) << QList<qint64>{12, 72, 132, 192};
        // 0, text and negative values all mean the beacon does not repeat on its own.
        QTest::newRow("zero") << QByteArray("0") << qint64(20000) << QList<qint64>{12};
        QTest::newRow("not a number") << QByteArray("often") << qint64(20000) << QList<qint64>{12};
        QTest::newRow("negative") << QByteArray("-5") << qint64(20000) << QList<qint64>{12};
    }
    void schedule()
    {
        QFETCH(QByteArray, every);
        QFETCH(qint64, until);
        QFETCH(QList<qint64>, times);
        BeaconRig rig(every);
        QVERIFY(rig.writeFile("QRV on 144.800\r\n"));
        QCOMPARE(rig.sendTimes(until), times);
        QCOMPARE(rig.link.sent.first(), (Sent{"BEACON", "QRV on 144.800\r", 'M'}));
    }

    void commandSendsNowAndPushesTheSchedule()
    {
        BeaconRig rig;
        QVERIFY(rig.writeFile("beacon"));
        QCOMPARE(rig.sendTimes(12), QList<qint64>{12}); // next due at 3610
        rig.beacon.send();
        QCOMPARE(rig.link.sent.size(), 2);
        QCOMPARE(rig.beacon.nextDue(), rig.start + 10 + 2 * 3600);
        QCOMPARE(rig.sendTimes(7300), QList<qint64>{7212});
    }

    void reloadReadsAgainAndStartsInTenSeconds()
    {
        BeaconRig rig;
        QVERIFY(rig.writeFile("beacon"));
        rig.sendTimes(100);
        rig.settings.writeString("PACKET", "BEACONEVERY", "120");
        rig.beacon.readSettings(rig.clock.t);
        QCOMPARE(rig.beacon.interval(), 120);
        QCOMPARE(rig.sendTimes(250), (QList<qint64>{111, 231}));
    }

    void frames_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no file
        QTest::addColumn<QByteArrayList>("frames");
        const QByteArray a(255, 'a'), b(255, 'b'), c(90, 'c');
        QTest::newRow("600 bytes: three frames") << a + b + c << QByteArrayList{a, b, c};
        QTest::newRow("cr lf inside a chunk")
            << a.first(10) + "\r\n" + a.first(243) + b
            << QByteArrayList{a.first(10) + "\r" + a.first(243), b};
        QTest::newRow("cr lf across two chunks")
            << a.first(254) + "\r\n" + b.first(10)
            << QByteArrayList{a.first(254) + "\r", "\n" + b.first(10)};
        QTest::newRow("cr cr lf") << QByteArray("x\r\r\ny\r\n\n") << QByteArrayList{"x\r\ry\r\n"};
        QTest::newRow("lone lf unchanged") << QByteArray("x\ny\n") << QByteArrayList{"x\ny\n"};
        QTest::newRow("nul ends its chunk") << a.first(100) + '\0' + a.first(154) + b.first(5)
                                            << QByteArrayList{a.first(100), b.first(5)};
        QTest::newRow("chunk starting with nul") << a + '\0' + b.first(5) << QByteArrayList{a};
        QTest::newRow("empty file") << QByteArray("") << QByteArrayList{};
        QTest::newRow("no file") << QByteArray() << QByteArrayList{};
    }
    void frames()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArrayList, frames);
        BeaconRig rig;
        if (!file.isNull())
            QVERIFY(rig.writeFile(file));
        rig.beacon.send();
        QByteArrayList sent;
        for (const Sent &s : rig.link.sent) {
            QCOMPARE(s.destination, QByteArray("BEACON"));
            QCOMPARE(s.kind, 'M');
            sent << s.text;
        }
        QCOMPARE(sent, frames);
        QCOMPARE(rig.beacon.nextDue(), rig.start + 10 + 3600); // the schedule moves either way
    }

    // What is no beacon text is not sent, and the beacon says why; the window never waits on it.
    void refusesWhatIsNoBeaconText_data()
    {
        nofile::addCommonRows();
        QTest::newRow("longer than a beacon")
            << QByteArray("large")
            << QByteArray("1048576 bytes, more than a beacon text may have (4 KB)");
        QTest::newRow("missing") << QByteArray("missing")
                                 << QByteArray("No such file or directory");
    }
    void refusesWhatIsNoBeaconText()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, problem);
        ::alarm(20); // a beacon that blocked would never come back
        BeaconRig rig;
        const QByteArray name = nofile::make(kind, "BEACON.TXT", 1024 * 1024);
        QVERIFY(!name.isEmpty());
        rig.settings.writeString("PACKET", "BTEXTFILE", name);
        rig.beacon.readSettings(rig.start);
        const Beacon::Outcome outcome = rig.beacon.send();
        rig.beacon.send(); // the next interval: the same problem is not told again
        ::alarm(0);
        QVERIFY(rig.link.sent.isEmpty());
        QCOMPARE(rig.beacon.readProblem(), problem);
        QCOMPARE(outcome, kind == "missing" ? Beacon::Outcome::NotFound : Beacon::Outcome::Refused);
        // One terminal line names the file and says why; a file that is not there (no beacon
        // wanted) stays quiet.
        QCOMPARE(rig.terminal.all(), kind == "missing" ? QByteArray()
                                                       : "\r\n*** Beacon file \"" + name +
                                                             "\" is not sent: " + problem + "\r\n");
        if (kind == "missing") {
            QVERIFY(rig.writeFile("beacon"));
            rig.beacon.send();
            QCOMPARE(rig.link.sent.size(), 1);
            QVERIFY(rig.beacon.readProblem().isEmpty());
        }
    }

    // A problem is told again once it changed, and again after the file was read in between.
    void problemToldAgainAfterAChange()
    {
        BeaconRig rig;
        QVERIFY(QDir().mkdir(QStringLiteral("BEACON.TXT")));
        rig.beacon.send();
        QVERIFY(QDir().rmdir(QStringLiteral("BEACON.TXT")));
        QVERIFY(rig.writeFile(QByteArray(5000, 'b')));
        rig.beacon.send();
        rig.beacon.send();
        QVERIFY(rig.writeFile("beacon"));
        rig.beacon.send();
        QVERIFY(rig.writeFile(QByteArray(5000, 'b')));
        rig.beacon.send();
        const QByteArray big = "5000 bytes, more than a beacon text may have (4 KB)";
        QCOMPARE(rig.terminal.chunks,
                 (QByteArrayList{
                     "\r\n*** Beacon file \"BEACON.TXT\" is not sent: a folder, not a regular "
                     "file\r\n",
                     "\r\n*** Beacon file \"BEACON.TXT\" is not sent: " + big + "\r\n",
                     "\r\n*** Beacon file \"BEACON.TXT\" is not sent: " + big + "\r\n"}));
        QCOMPARE(rig.link.sent.size(), 1);
    }

    void sentWhateverTheConnection()
    {
        BeaconRig rig;
        QVERIFY(rig.writeFile("beacon"));
        rig.ctl.linkUnusable(texts::NoRadioPorts);
        QCOMPARE(rig.sendTimes(12), QList<qint64>{12});
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
    }
};

QTEST_GUILESS_MAIN(TestBeacon)
#include "tst_beacon.moc"
