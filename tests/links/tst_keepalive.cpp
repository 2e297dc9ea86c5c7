// The keep-alive: a line feed every NODESTIMEOUT minutes while connected, its schedule running on
// in every other state, and its trace lines.
#include "keepalive.h"
#include "rig.h"
#include "texts.h"
#include "tracecapture.h"

#include <QFile>
#include <QTest>

class TestKeepAlive : public QObject
{
    Q_OBJECT

private slots:
    // Expected intervals in seconds: the NODESTIMEOUT minutes times 60, 9 minutes when the key is
    // absent, and 1,000,000 seconds for zero, negative or non-numeric values.
    void interval_data()
    {
        QTest::addColumn<QByteArray>("minutes"); // null: the key is absent
        QTest::addColumn<qint64>("interval");
        QTest::newRow("default nine minutes") << QByteArray() << qint64(540);
        QTest::newRow("two minutes") << QByteArray("2") << qint64(120);
        QTest::newRow("zero") << QByteArray("0") << qint64(1'000'000);
        QTest::newRow("not a number") << QByteArray("x") << qint64(1'000'000);
        QTest::newRow("negative") << QByteArray("-3") << qint64(1'000'000);
    }
    void interval()
    {
        QFETCH(QByteArray, minutes);
        QFETCH(qint64, interval);
        Rig rig;
        if (!minutes.isNull())
            rig.settings.writeString("CLUSTER", "NODESTIMEOUT", minutes);
        KeepAlive keepAlive(rig.ctl, rig.settings);
        TraceCapture trace;
        keepAlive.setUp(rig.start);
        QCOMPARE(keepAlive.interval(), interval);
        // The first keep-alive falls one interval after the start time given to setUp.
        QCOMPARE(keepAlive.nextDue(), rig.start + interval);
        // The raw setting goes to the trace as read.
        QCOMPARE(TraceCapture::lines(), QByteArrayList{minutes.isNull() ? "9" : minutes});
    }

    // Each row lists the trace lines one due time writes: every due time logs KeepAliveDue, any
    // state but idle adds KeepAliveNotIdle, and only online adds KeepAliveSending.
    void lineFeedOnlyWhileConnected_data()
    {
        QTest::addColumn<int>("subState"); // where the connection stays; Initial: idle
        QTest::addColumn<bool>("sends");
        QTest::addColumn<QByteArrayList>("trace");
        const QByteArray n1 = texts::KeepAliveDue, n2 = texts::KeepAliveNotIdle,
                         n3 = texts::KeepAliveSending;
        QTest::newRow("online") << int(conn::Online) << true << QByteArrayList{n1, n2, n3};
        QTest::newRow("idle") << int(conn::Initial) << false << QByteArrayList{n1};
        QTest::newRow("connecting") << int(conn::Connecting) << false << QByteArrayList{n1, n2};
        QTest::newRow("script running") << int(conn::InScript) << false << QByteArrayList{n1, n2};
    }
    void lineFeedOnlyWhileConnected()
    {
        QFETCH(int, subState);
        QFETCH(bool, sends);
        QFETCH(QByteArrayList, trace);
        Rig rig;
        KeepAlive keepAlive(rig.ctl, rig.settings);
        keepAlive.setUp(rig.start);
        rig.ctl.addTickTask(&keepAlive);
        // Idle is reached by declaring the link unusable; the script row brings the link up
        // through a script with one wait left, and the check below confirms this holds it in
        // InScript.
        if (subState == conn::Initial) {
            rig.ctl.linkUnusable(texts::NoRadioPorts);
        } else if (subState == conn::InScript) {
            rig.useScript();
            rig.script.waitsLeft = 1;
            rig.bringUpTo(conn::Online);
        } else {
            rig.bringUpTo(subState);
        }
        QCOMPARE(rig.ctl.connSubState(), subState);
        TraceCapture capture;
        QList<qint64> times;
        // Ticks every 3 seconds up to 1700 seconds after the start, noting each tick at which
        // anything was sent.
        while (rig.clock.t + 3 <= rig.start + 1700) {
            const qsizetype before = rig.link.sent.size();
            rig.tickAt(rig.clock.t + 3 - rig.start);
            if (rig.link.sent.size() != before)
                times << rig.clock.t - rig.start;
        }
        // With the default 540-second interval, sends land on the first ticks at or after 540,
        // 1080 and 1620 seconds.
        const QList<qint64> expected = sends ? QList<qint64>{541, 1081, 1621} : QList<qint64>();
        QCOMPARE(times, expected);
        // Each keep-alive is a single line feed with an empty destination, sent as kind 'D'.
        for (const Sent &sent : rig.link.sent)
            QCOMPARE(sent, (Sent{"", "\n", 'D'}));
        QCOMPARE(keepAlive.nextDue(), rig.start + 4 * 540); // the schedule ran on regardless
        // Three due times fall within the 1700 seconds, so one due time's trace lines appear three
        // times, in order.
        QCOMPARE(TraceCapture::starting("CLUSTER:NODES"), trace + trace + trace);
    }
};

QTEST_GUILESS_MAIN(TestKeepAlive)
#include "tst_keepalive.moc"
