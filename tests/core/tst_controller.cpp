// The connection state machine: every transition, the commands, the link-status texts and the
// disconnect request, all on a fake clock.
#include "rig.h"
#include "texts.h"

#include <QDateTime>
#include <QFile>
#include <QTest>
#include <QTimeZone>

namespace {
// How a link reports each: the engine's status texts (down, or given up after its retries), or the
// failure of the attempt the controller asked for.
enum Event { Down, RetryOut, AttemptFailed };
} // namespace

// Each case builds its own Rig and drives the controller ctl through it. Times given to tickAt and
// tickUntil are seconds after rig.start, as the connDue comparisons show.
class TestController : public QObject
{
    Q_OBJECT

private slots:
    // connDue starts at start + 30. The tick at 30 is not later than that, so nothing happens. At
    // 31 the machine goes Active in StartConnect and shows TryConnect without connecting. The next
    // tick, at 34, makes the one connect call.
    void startsIdleAndTriesAfterThirtySeconds()
    {
        Rig rig;
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.ctl.connSubState(), int(conn::Initial));
        QCOMPARE(rig.ctl.connDue(), rig.start + 30);
        rig.tickAt(30); // not later than connDue yet
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        rig.tickAt(31);
        QCOMPARE(rig.ctl.connState(), int(conn::Active));
        QCOMPARE(rig.ctl.connSubState(), int(conn::StartConnect));
        QCOMPARE(rig.ctl.connDue(), rig.start + 31 + 20000);
        QCOMPARE(rig.bar.last(), QByteArray(texts::TryConnect));
        QCOMPARE(rig.link.connects, 0);
        rig.tickAt(34);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Connecting));
        QCOMPARE(rig.link.connects, 1);
        rig.tickAt(37); // nothing times out while connecting
        QCOMPARE(rig.ctl.connSubState(), int(conn::Connecting));
        QCOMPARE(rig.link.connects, 1);
    }

    // With no script configured, reaching ConnectScript shows Connected, and the next tick moves
    // to Online without sending anything over the link.
    void linkUpWithoutScriptGoesOnlineSilently()
    {
        Rig rig;
        rig.bringUpTo(conn::ConnectScript);
        QCOMPARE(rig.ctl.connSubState(), int(conn::ConnectScript));
        QCOMPARE(rig.bar.last(), QByteArray(texts::Connected));
        rig.tickAt(37);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        QVERIFY(rig.link.sent.isEmpty());
        QVERIFY(rig.ctl.isConnected());
    }

    void scriptSetting_data()
    {
        QTest::addColumn<QByteArray>("setting"); // what SCRIPTCONNECT holds; "<file>": a real file
        QTest::addColumn<bool>("lineEndSent");
        QTest::addColumn<QByteArray>("status");
        // XQ7VUX counts as no script name, just like an empty value, so nothing is sent when the
        // link comes up.
        QTest::newRow("placeholder")
            << QByteArray("XQ7VUX") << false << QByteArray(texts::Connected);
        QTest::newRow("empty") << QByteArray("") << false << QByteArray(texts::Connected);
        // Values are read without surrounding blanks; quotes keep a leading one.
        QTest::newRow("leading blank, file exists")
            << QByteArray("\" <file>\"") << false << QByteArray(texts::Connected);
        // A script name that names no file still brings the link to Online, after one bare
        // carriage return is sent.
        QTest::newRow("missing file")
            << QByteArray("<dir>/nothere.scr") << true << QByteArray(texts::Connected);
        QTest::newRow("script ends at once")
            << QByteArray("<file>") << true << QByteArray(texts::Connected);
    }
    void scriptSetting()
    {
        QFETCH(QByteArray, setting);
        QFETCH(bool, lineEndSent);
        QFETCH(QByteArray, status);
        Rig rig;
        // useScript() gives the path of a real script file. The placeholders in the setting are
        // replaced with that path and with the test folder before the setting is stored.
        const QByteArray file = rig.useScript();
        setting.replace("<file>", file);
        setting.replace("<dir>", QFile::encodeName(rig.dir.path()));
        rig.settings.writeString("SCRIPT", "SCRIPTCONNECT", setting);
        rig.bringUpTo(conn::Online);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        QCOMPARE(rig.bar.last(), status);
        QCOMPARE(rig.link.sent.size(), lineEndSent ? 1 : 0);
        if (lineEndSent)
            QCOMPARE(rig.link.sent.first(), (Sent{"", "\r", 'D'}));
        // However the script setting was handled, the script must be closed once Online is
        // reached.
        QVERIFY(!rig.script.isOpen());
    }

    // In TCP mode, a script with two waits holds the machine in InScript, with Online as the
    // sub-state that follows. Each routed block goes to the script. When the last wait is met, the
    // machine goes Online, shows Connected and closes the script.
    void scriptThatWaitsRunsFromReceivedText()
    {
        Rig rig(true);
        rig.useScript();
        rig.script.waitsLeft = 2;
        rig.bringUpTo(conn::Online);
        QCOMPARE(rig.ctl.connSubState(), int(conn::InScript));
        QCOMPARE(rig.ctl.scriptNextSubState(), int(conn::Online));
        QCOMPARE(rig.bar.last(), QByteArray(texts::RunScriptStart));
        QVERIFY(rig.script.isOpen());
        rig.ctl.route("login: ");
        QCOMPARE(rig.script.runs, 1); // the wait is not satisfied: no more lines run
        rig.ctl.route("go on");
        QCOMPARE(rig.script.runs, 2); // satisfied, next line waits again
        QCOMPARE(rig.ctl.connSubState(), int(conn::InScript));
        rig.ctl.route("go");
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        QCOMPARE(rig.bar.last(), QByteArray(texts::Connected));
        QVERIFY(!rig.script.isOpen());
        QCOMPARE(rig.script.blocks, (QByteArrayList{"login: ", "go on", "go"}));
        // None of the text routed while the script runs reaches the spot list.
        QVERIFY(rig.spots.lines.isEmpty());
    }

    // Most nodes greet the moment the link is up, before the next tick starts the script.
    void textBeforeTheScriptStarts_data()
    {
        QTest::addColumn<bool>("scriptConfigured");
        QTest::addColumn<bool>("linkLost"); // and up again before the script starts
        QTest::addColumn<QByteArrayList>("shown");
        // Text that arrives in ConnectScript is kept, then given to the script when it starts,
        // block by block in arrival order and ahead of later text.
        QTest::newRow("handed to the script first, as the blocks it came in")
            << true << false << QByteArrayList{"banner\r\n", "login: ", "go"};
        // Without a script the kept text has no reader, and it must not reach the spot list
        // either.
        QTest::newRow("no script: none to hand it to") << false << false << QByteArrayList{};
        // After the link is lost and comes up again, only text that arrives after the restart
        // reaches the script.
        QTest::newRow("link lost: dropped") << true << true << QByteArrayList{"go"};
    }
    void textBeforeTheScriptStarts()
    {
        QFETCH(bool, scriptConfigured);
        QFETCH(bool, linkLost);
        QFETCH(QByteArrayList, shown);
        Rig rig;
        if (scriptConfigured)
            rig.useScript();
        rig.script.waitsLeft = 1;
        rig.bringUpTo(conn::ConnectScript);
        rig.ctl.route("banner\r\n");
        rig.ctl.route("login: ");
        qint64 t = 37;
        // After the loss the machine is Idle with the sub-state still ConnectScript.
        // tickUntil(160) lets the retry make the second connect, linkUp() brings the link back,
        // and the script starts at the tick at 163.
        if (linkLost) {
            rig.ctl.classifyLinkStatus("*** DISCONNECTED fm CLUSTER");
            rig.ctl.route("late text"); // Idle, sub-state still 31
            rig.tickUntil(160);
            QCOMPARE(rig.link.connects, 2);
            rig.ctl.linkUp();
            t = 163;
        }
        rig.tickAt(t);
        rig.ctl.route("go");
        QCOMPARE(rig.script.blocks, shown);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        QVERIFY(rig.spots.lines.isEmpty());
    }

    // A failure text during the script leaves the machine Idle with the sub-state kept at
    // InScript. ScriptFailure shows on the bar, the next attempt is set 120 s after the failure,
    // and the cluster is disconnected once.
    void scriptFailureGoesIdleAndRetries()
    {
        Rig rig;
        rig.useScript();
        rig.script.waitsLeft = 1;
        rig.script.failOn = "Sorry";
        rig.bringUpTo(conn::Online);
        rig.clock.t += 1;
        rig.ctl.route("Sorry, node full");
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.ctl.connSubState(), int(conn::InScript));
        QCOMPARE(rig.bar.last(), QByteArray(texts::ScriptFailure));
        QCOMPARE(rig.ctl.connDue(), rig.clock.t + 120);
        QCOMPARE(rig.link.disconnects, QByteArrayList{""});
        QVERIFY(!rig.script.isOpen());
    }

    void blockAfterTheScriptWasStoppedIsIgnored_data()
    {
        QTest::addColumn<bool>("scriptFailure"); // else the link went down
        QTest::newRow("link down") << false;
        QTest::newRow("failure text") << true;
    }
    void blockAfterTheScriptWasStoppedIsIgnored()
    {
        // The sub-state stays 33 while idle; a late block that would satisfy the wait must not
        // declare the connection up and so stop the retries.
        QFETCH(bool, scriptFailure);
        Rig rig;
        rig.useScript();
        rig.script.waitsLeft = 1;
        rig.script.failOn = "Sorry";
        rig.bringUpTo(conn::Online);
        QCOMPARE(rig.ctl.connSubState(), int(conn::InScript));
        if (scriptFailure)
            rig.ctl.route("Sorry, node full");
        else
            rig.ctl.classifyLinkStatus("*** DISCONNECTED fm CLUSTER");
        // The status is recorded so the test can show that the late block leaves the bar
        // unchanged.
        const QByteArray status = rig.bar.last();
        rig.ctl.route("go");
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.ctl.connSubState(), int(conn::InScript));
        QCOMPARE(rig.bar.last(), status);
        // The retries still run despite the late block: the second connect happens by 163 s.
        rig.tickUntil(37 + 126);
        QCOMPARE(rig.link.connects, 2);
    }

    void linkEventsInEveryState_data()
    {
        QTest::addColumn<int>("subState");
        QTest::addColumn<int>("event");
        QTest::newRow("down while connecting") << int(conn::Connecting) << int(Down);
        QTest::newRow("down while online") << int(conn::Online) << int(Down);
        QTest::newRow("failed while connecting") << int(conn::Connecting) << int(AttemptFailed);
        QTest::newRow("failed while online") << int(conn::Online) << int(RetryOut);
        QTest::newRow("failed before the script") << int(conn::ConnectScript) << int(RetryOut);
    }
    void linkEventsInEveryState()
    {
        QFETCH(int, subState);
        QFETCH(int, event);
        Rig rig;
        rig.bringUpTo(subState);
        rig.bar.texts.clear();
        // Two seconds pass so the new due time can be checked against the moment of the event
        // rather than the moment of bring-up.
        rig.clock.t += 2;
        if (event == Down)
            rig.ctl.classifyLinkStatus("*** DISCONNECTED fm CLUSTER");
        else if (event == RetryOut)
            rig.ctl.classifyLinkStatus("*** DISCONNECTED RETRYOUT CLUSTER");
        else
            rig.ctl.attemptFailed({});
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.ctl.connSubState(), subState); // kept until the next attempt
        QCOMPARE(rig.ctl.connDue(), rig.clock.t + 120);
        // Every loss sets the link indicator to 1, whichever sub-state it hit.
        QCOMPARE(rig.bar.indicators.last(), 1);
        // A failure stays on the status bar; a plain loss shows the idle text.
        const char *status = event == Down ? texts::ClusterBbsIdle : texts::FailedTryLater;
        QCOMPARE(rig.bar.texts, QByteArrayList{status});
    }

    // The operator must learn why nothing connects: the failure stays on the status bar, with one
    // terminal line giving the time of the next attempt, until that attempt starts.
    void failureStaysVisibleUntilTheNextAttempt_data()
    {
        QTest::addColumn<bool>("tcpMode");
        QTest::addColumn<bool>("scriptFailure"); // else the link failed
        QTest::newRow("link failed, TCP") << true << false;
        QTest::newRow("link failed, radio") << false << false;
        QTest::newRow("script failure, TCP") << true << true;
        QTest::newRow("script failure, radio") << false << true;
    }
    // After the failure at failedAt, the next attempt is due 120 s later. At that tick it is not
    // yet past due, so the failure text stays and the terminal holds one line with the due time.
    // By failedAt + 123 the next tick has started the attempt and shows TryConnect.
    void failureStaysVisibleUntilTheNextAttempt()
    {
        QFETCH(bool, tcpMode);
        QFETCH(bool, scriptFailure);
        Rig rig(tcpMode);
        rig.useScript();
        rig.script.waitsLeft = 1;
        rig.script.failOn = "Sorry";
        rig.bringUpTo(conn::Online);
        rig.clock.t += 1;
        const char *status = scriptFailure ? texts::ScriptFailure : texts::FailedTryLater;
        if (scriptFailure)
            rig.ctl.route("Sorry, node full");
        else if (tcpMode)
            rig.ctl.linkDown(); // the node closed the connection
        else
            rig.ctl.classifyLinkStatus("*** DISCONNECTED RETRYOUT CLUSTER");
        // failedAt is in seconds after start, the same scale tickUntil uses.
        const qint64 failedAt = rig.clock.t - rig.start;
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        rig.tickUntil(failedAt + 120);
        QCOMPARE(rig.ctl.statusText(), QByteArray(status));
        QCOMPARE(rig.bar.last(), QByteArray(status));
        // The expected due time is formatted in UTC as HH:mm:ss, matching the " UTC" that ends the
        // terminal line.
        const QByteArray due =
            QDateTime::fromSecsSinceEpoch(rig.start + failedAt + 120, QTimeZone::utc())
                .toString(QStringLiteral("HH:mm:ss"))
                .toLatin1();
        QCOMPARE(rig.terminal.all(),
                 "\r\n*** " + QByteArray(status) + " - next attempt at " + due + " UTC\r\n");
        rig.tickUntil(failedAt + 123);
        QCOMPARE(rig.ctl.statusText(), QByteArray(texts::TryConnect));
    }

    // Ticks come every 3 s. The tick at 33 is the first past 30 and goes Active, and 36 connects.
    // That failure makes 156 due, so 159 goes Active and 162 connects. The same pattern gives 288
    // and 414: one attempt every 126 s, with no limit.
    void retriesEveryTwoMinutesWithoutLimit()
    {
        Rig rig;
        QList<qint64> attempts;
        for (qint64 t = 3; t <= 420; t += 3) {
            const int before = rig.link.connects;
            rig.tickAt(t);
            if (rig.link.connects != before) {
                attempts << t;
                // Each attempt fails at once, so each 120 s wait starts from that attempt's tick.
                rig.ctl.attemptFailed({}); // a node that refuses
            }
        }
        // First attempt at the tick after 30 s, the next ones 120 s after each failure, each
        // seen at the first tick that is later than the due time.
        QCOMPARE(attempts, (QList<qint64>{36, 162, 288, 414}));
    }

    // linkUp() in these sub-states must change neither the sub-state nor the status texts.
    void linkUpOutsideConnectingIsIgnored_data()
    {
        QTest::addColumn<int>("subState");
        QTest::newRow("online") << int(conn::Online);
        QTest::newRow("script pending") << int(conn::ConnectScript);
    }
    void linkUpOutsideConnectingIsIgnored()
    {
        QFETCH(int, subState);
        Rig rig;
        rig.bringUpTo(subState);
        const QByteArrayList texts = rig.bar.texts;
        rig.ctl.linkUp();
        QCOMPARE(rig.ctl.connSubState(), subState);
        QCOMPARE(rig.bar.texts, texts);
    }

    // disconnectNow() does nothing while Idle. While Online it only marks Disconnect. The tick at
    // 40 then disconnects, goes Idle and sets the next attempt to 40 + 120 = 160. At 160 it is not
    // yet past due; the tick at 163 goes Active and 166 makes the second connect.
    void disconnectCommand()
    {
        Rig rig;
        rig.ctl.disconnectNow(); // Idle: nothing
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.ctl.connSubState(), int(conn::Initial));
        rig.bringUpTo(conn::Online);
        rig.ctl.disconnectNow();
        QCOMPARE(rig.ctl.connSubState(), int(conn::Disconnect));
        QVERIFY(rig.link.disconnects.isEmpty());
        rig.tickAt(40);
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.bar.last(), QByteArray(texts::ClusterBbsIdle));
        QCOMPARE(rig.ctl.connDue(), rig.start + 160);
        QCOMPARE(rig.link.disconnects, QByteArrayList{""});
        rig.tickUntil(160);
        QCOMPARE(rig.link.connects, 1);
        rig.tickUntil(166);
        QCOMPARE(rig.link.connects, 2);
    }

    // In TCP mode requestDisconnect() acts at once, with no tick. It disconnects the cluster, goes
    // Idle, shows the idle text and sets the indicator to 1.
    void disconnectInTcpModeShutsDownAndGoesIdle()
    {
        Rig rig(true);
        // TCP mode uses a bare line feed as its line end.
        QCOMPARE(rig.ctl.lineEnd(), QByteArray("\n"));
        rig.bringUpTo(conn::Online);
        rig.ctl.requestDisconnect();
        QCOMPARE(rig.link.disconnects, QByteArrayList{""});
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.bar.last(), QByteArray(texts::ClusterBbsIdle));
        QCOMPARE(rig.bar.indicators.last(), 1);
    }

    // The failure leaves the next attempt 120 s away. connectNow() at 60 moves it to 65. The tick
    // at 65 is not past due, and by 69 the machine is Active.
    void connectNowStartsWithinNineSeconds()
    {
        Rig rig;
        rig.bringUpTo(conn::Connecting);
        rig.ctl.attemptFailed({}); // Idle with the next attempt 120 s away
        rig.tickAt(60);
        rig.ctl.connectNow();
        QCOMPARE(rig.ctl.connDue(), rig.start + 65);
        rig.tickUntil(65);
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        rig.tickUntil(69);
        QCOMPARE(rig.ctl.connState(), int(conn::Active));
    }

    // Connect Cluster Now and Disconnect Cluster Now tell in the terminal what they did, in every
    // state the operator may press them in.
    void commandsTellTheirResult_data()
    {
        QTest::addColumn<QByteArray>("command"); // connect, disconnect
        QTest::addColumn<int>("subState");       // where the rig is brought first; -1: unusable
        QTest::addColumn<QByteArray>("told");    // %1: the time of the next attempt
        QTest::addColumn<int>("nextAttempt");    // seconds after the start
        // After a failure, connect moves the next attempt to 65, five seconds after the command at
        // 60.
        QTest::newRow("connect, idle after a failure")
            << QByteArray("connect") << int(conn::Connecting)
            << QByteArray("*** CLUSTER:Failed I'll Try Later - next attempt at %1 UTC") << 65;
        QTest::newRow("connect, online")
            << QByteArray("connect") << int(conn::Online)
            << QByteArray("*** Connect Cluster Now: the connection is up or being made "
                          "(CLUSTER:Connected)")
            << 0;
        QTest::newRow("connect, link unusable")
            << QByteArray("connect") << -1
            << ("*** Connect Cluster Now: no connection can be made (" +
                QByteArray(texts::NoRadioPorts) + ')')
            << 0;
        // A disconnect at 60 sets the next attempt 120 s later, at 180.
        QTest::newRow("disconnect, online")
            << QByteArray("disconnect") << int(conn::Online)
            << QByteArray("*** Disconnected - next attempt at %1 UTC") << 180;
        // Before the first attempt, disconnect reports the existing due time of 30 unchanged.
        QTest::newRow("disconnect, before the first attempt")
            << QByteArray("disconnect") << int(conn::Initial)
            << QByteArray("*** Not connected - next attempt at %1 UTC") << 30;
    }
    void commandsTellTheirResult()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, subState);
        QFETCH(QByteArray, told);
        QFETCH(int, nextAttempt);
        Rig rig;
        // -1 marks the link as unusable instead of bringing it to a sub-state.
        if (subState == -1)
            rig.ctl.linkUnusable(texts::NoRadioPorts);
        else if (subState != conn::Initial)
            rig.bringUpTo(subState);
        if (subState == conn::Connecting)
            rig.ctl.attemptFailed({});
        if (subState != conn::Initial)
            rig.tickAt(60);
        // Only terminal output written after this point is examined.
        const qsizetype before = rig.terminal.chunks.size();
        if (command == "connect") {
            rig.ctl.connectNow();
        } else {
            const bool idle = rig.ctl.connState() == conn::Idle;
            rig.ctl.disconnectNow();
            if (!idle)
                rig.tickAt(60); // the disconnect runs at the next tick
        }
        const QByteArray due =
            QDateTime::fromSecsSinceEpoch(rig.start + nextAttempt, QTimeZone::utc())
                .toString(QStringLiteral("HH:mm:ss"))
                .toLatin1();
        const QByteArray shown = rig.terminal.chunks.mid(before).join();
        // told.replace fills in the due time in place. The single *** in the new output shows that
        // each command reports exactly once.
        QVERIFY2(shown.contains(told.replace("%1", due)), shown.constData());
        QCOMPARE(shown.count("***"), 1);
    }

    // An unusable link stops the machine, so no connect happens in 300 s. Tick tasks still run at
    // every tick: 100 ticks, starting at start + 3.
    void linkUsableClearStopsTheMachineButNotTheTasks()
    {
        struct CountingTask : TickTask {
            QList<qint64> seen;
            void onTick(qint64 now) override { seen << now; }
        } task;
        Rig rig;
        rig.ctl.addTickTask(&task);
        rig.ctl.linkUnusable(texts::NoRadioPorts);
        rig.tickUntil(300);
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.link.connects, 0);
        QCOMPARE(task.seen.size(), 100);
        QCOMPARE(task.seen.first(), rig.start + 3);
    }

    void classifyLinkStatus_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("indicator");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("disc with retryout while active")
            << true << QByteArray("*** DISCONNECTED RETRYOUT CLUSTER") << int(conn::Idle) << 1
            << QByteArray(texts::FailedTryLater);
        QTest::newRow("disc while active")
            << true << QByteArray("*** DISCONNECTED fm CLUSTER") << int(conn::Idle) << 1
            << QByteArray(texts::ClusterBbsIdle);
        // While idle, a disconnect text only sets the indicator and adds no status text.
        QTest::newRow("disc while idle: indicator only")
            << false << QByteArray("*** DISCONNECTED RETRYOUT") << int(conn::Idle) << 1
            << QByteArray();
        QTest::newRow("connected") << true << QByteArray("*** CONNECTED with CLUSTER")
                                   << int(conn::Active) << 0 << QByteArray(texts::Connected);
    }
    void classifyLinkStatus()
    {
        QFETCH(bool, active);
        QFETCH(QByteArray, text);
        QFETCH(int, state);
        QFETCH(int, indicator);
        QFETCH(QByteArray, status);
        Rig rig;
        if (active)
            rig.bringUpTo(conn::Connecting);
        rig.bar.texts.clear();
        rig.ctl.classifyLinkStatus(text);
        QCOMPARE(rig.ctl.connState(), state);
        QCOMPARE(rig.bar.indicators.last(), indicator);
        QCOMPARE(rig.bar.last(), status);
        // With RETRYOUT, the failure text is also the first status shown, not only the last.
        if (text.contains("RETRYOUT") && active)
            QCOMPARE(rig.bar.texts.first(), QByteArray(texts::FailedTryLater));
    }

    // A status line needs five space-separated pieces to name a station, and "*** CONNECTED To
    // Port1" has four. A station that connects to us gets NoTerminalService and is disconnected by
    // its call, while our own sub-state stays Online.
    void stationConnectingToUsGetsNoService()
    {
        Rig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.classifyLinkStatus("*** CONNECTED To Port1"); // fewer than five pieces
        QVERIFY(rig.link.sent.isEmpty());
        QVERIFY(rig.link.disconnects.isEmpty());
        // A fifth word that is empty names nobody: an empty destination would be the cluster.
        rig.ctl.classifyLinkStatus("*** CONNECTED To Port1 \r");
        QVERIFY(rig.link.sent.isEmpty());
        QVERIFY(rig.link.disconnects.isEmpty());
        rig.ctl.classifyLinkStatus("*** CONNECTED To Port1 SV1XYZ-3\r");
        QCOMPARE(rig.link.sent, (QList<Sent>{{"SV1XYZ-3", texts::NoTerminalService, 'D'}}));
        QCOMPARE(rig.link.disconnects, QByteArrayList{"SV1XYZ-3"});
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online)); // our own connection is untouched
        // The engine then reports that station's disconnection: still not ours.
        const qsizetype indicators = rig.bar.indicators.size();
        rig.ctl.classifyLinkStatus("*** DISCONNECTED From Station SV1XYZ-3\r");
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        // An unchanged indicator count shows that another station's disconnection does not touch
        // the link indicator.
        QCOMPARE(rig.bar.indicators.size(), indicators);
        // A disconnection that names our cluster takes our own link down as before.
        rig.ctl.classifyLinkStatus("*** DISCONNECTED From Station CLUSTER\r");
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
    }

    // Every sendToCluster() call, with or without a destination, ends the terminal's open line:
    // two sends, two ended lines.
    void everySendEndsTheTerminalsOpenLine()
    {
        Rig rig;
        RecordingTerminal terminal;
        rig.ctl.setTerminal(&terminal);
        rig.ctl.sendToCluster({}, "N0CALL\r", 'D', ClusterConnection::Tracing::Shown);
        rig.ctl.sendToCluster("BEACON", "QRV", 'M', ClusterConnection::Tracing::Shown);
        QCOMPARE(terminal.linesEnded, 2);
        QCOMPARE(rig.link.sent.size(), 2);
    }

    void disconnectScriptStep()
    {
        // Nothing leads to this step yet; it must still behave when something does.
        Rig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.enterDisconnectScript();
        rig.tickAt(40); // placeholder name: straight on to the disconnect
        QCOMPARE(rig.ctl.connSubState(), int(conn::Disconnect));

        // With a disconnect script configured, the tick at 43 enters InScript with Disconnect as
        // the next sub-state and shows RunScriptEnd. The routed block meets the wait, and the tick
        // at 46 makes the single disconnect.
        rig.useScript({}, keys::ScriptDConnect, "bye.scr");
        rig.ctl.enterDisconnectScript();
        rig.script.waitsLeft = 1;
        rig.tickAt(43);
        QCOMPARE(rig.ctl.connSubState(), int(conn::InScript));
        QCOMPARE(rig.ctl.scriptNextSubState(), int(conn::Disconnect));
        QCOMPARE(rig.bar.last(), QByteArray(texts::RunScriptEnd));
        rig.ctl.route("go");
        QCOMPARE(rig.ctl.connSubState(), int(conn::Disconnect));
        rig.tickAt(46);
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.link.disconnects.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestController)
#include "tst_controller.moc"
