// A whole session against the demo node on loopback, without a single widget: the login script,
// spots decoded into the store, SH/DX sent and answered, the node closing the connection and the
// next attempt 120 seconds later on the fake clock. No packet engine runs: TCP mode goes on without
// it, and says once that spots are not re-announced on radio when they are to be. Only socket
// events are waited for.
#include "clustercommands.h"
#include "demonodesession.h"
#include "inifile.h"
#include "packetenginelink.h"
#include "runtimedir.h"
#include "sessionfakes.h"
#include "sessionrig.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int Generous = 10000; // ms; only waits for socket events, never measures them
constexpr int Flood = 7;        // spots the node sends right after the login

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void runsAgainstTheDemoNode()
    {
        PrivateRuntimeDir runtime; // no engine there
        DemoNode::Options options;
        options.spotsPerMinute = 0;
        options.floodCount = Flood;
        DemoNode node(options);
        QVERIFY(node.listen(QHostAddress::LocalHost, 0));

        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        settings.write(keys::TcpIp, "1");
        settings.write(keys::Redirect, "1");
        settings.write(keys::TcpAdr, "127.0.0.1");
        settings.write(keys::TcpPort, QByteArray::number(node.serverPort()));
        QFile script(dir.filePath(QStringLiteral("login.scr")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("WAITSEARCH login:\nSEND N0CALL\n");
        script.close();
        settings.write(keys::ScriptConnect, QFile::encodeName(script.fileName()));

        SessionRig rig(settings);
        FakeClock &clock = rig.clock;
        const qint64 start = clock.t;
        const RecordingStatusBar &bar = rig.bar;
        const RecordingTerminal &terminal = rig.terminal;
        const RecordingNotifier &linkBoxes = rig.linkBoxes;
        const RecordingNotifier &commandBoxes = rig.commandBoxes;
        Session &session = rig.session;
        QVERIFY(session.ticking());
        ConnectionController &ctl = session.controller();
        QCOMPARE(ctl.connSubState(), int(conn::Initial));
        QTRY_VERIFY_WITH_TIMEOUT(session.engineLink()->setUpFinished(), Generous);
        QCOMPARE(terminal.chunks, QByteArrayList{texts::EngineUnreachable});
        QVERIFY(ctl.linkUsable());
        QVERIFY(session.radioPortNames().isEmpty());

        // The first attempt is due 30 seconds after start-up.
        clock.t = start + 30;
        session.tick();
        QCOMPARE(ctl.connState(), int(conn::Idle));
        clock.t = start + 31;
        session.tick();
        session.tick();
        QTRY_COMPARE_WITH_TIMEOUT(ctl.connSubState(), int(conn::ConnectScript), Generous);
        QTRY_VERIFY_WITH_TIMEOUT(terminal.all().contains("login: "), Generous);
        session.tick(); // the script starts, finds the prompt and answers it
        QTRY_COMPARE_WITH_TIMEOUT(session.spotStore().count(), Flood, Generous);
        QCOMPARE(ctl.connSubState(), int(conn::Online));
        QVERIFY(terminal.all().contains("N0CALL de DEMO-1"));
        QCOMPARE(rig.view.added, Flood);
        QCOMPARE(rig.speaker.played.size(), Flood); // SPEECH is on by default
        QVERIFY(bar.texts.contains(texts::Connected));
        QCOMPARE(bar.indicators.last(), 0);

        const qsizetype before = terminal.all().size();
        session.commands().askDxList();
        QVERIFY(commandBoxes.messages.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(terminal.all().mid(before).contains("dxdemo >"), Generous);
        // The node knows none of the flood's spots: its answer adds nothing.
        QCOMPARE(session.spotStore().count(), Flood);

        // The node closes the connection: the next attempt comes 120 seconds later.
        const qint64 closedAt = clock.t;
        session.sendTypedLine("bye\n");
        QTRY_COMPARE_WITH_TIMEOUT(ctl.connState(), int(conn::Idle), Generous);
        QVERIFY(terminal.all().contains(texts::DisconnectedSocket));
        QCOMPARE(ctl.connDue(), closedAt + conn::RetryDelay);
        QCOMPARE(bar.indicators.last(), 1);
        clock.t = closedAt + conn::RetryDelay;
        session.tick();
        QCOMPARE(ctl.connState(), int(conn::Idle));
        clock.t += 1;
        session.tick();
        session.tick();
        QCOMPARE(ctl.statusText(), QByteArray(texts::TryConnect));
        QTRY_COMPARE_WITH_TIMEOUT(ctl.connSubState(), int(conn::ConnectScript), Generous);
        QVERIFY(linkBoxes.messages.isEmpty());
        QCOMPARE(terminal.all().count(texts::EngineUnreachable), 1);

        session.shutDown();
        QVERIFY(!session.ticking());
    }

    // The node's answer to SH/DX fills the store with the spots announced before the session
    // came: silently, and without a second copy of a spot it had announced to the session.
    void listingFillsTheStore()
    {
        PrivateRuntimeDir runtime;
        DemoNodeSession demo;
        // Another user spots a station before the session connects.
        QVERIFY(demo.spotByAnotherUser("DX 7012.5 ja1brk cq cq", "JA1BRK"));

        SessionFakes fakes;
        FakeClock clock;
        // The node dates its listing by the real clock: the session's clock reads the same day.
        clock.t = QDateTime::currentSecsSinceEpoch();
        Session session(demo.settings, &clock);
        session.setUp(fakes.ports());
        QVERIFY(DemoNodeSession::logIn(session, clock, fakes.terminal));

        session.sendTypedLine("DX 14025.0 xx1xx test\n");
        QTRY_COMPARE_WITH_TIMEOUT(session.spotStore().count(), 1, Generous);
        QCOMPARE(fakes.speaker.played.size(), 1);
        const qsizetype before = fakes.terminal.all().size();
        session.commands().askDxList();
        QTRY_VERIFY_WITH_TIMEOUT(fakes.terminal.all().mid(before).count("dxdemo >") > 0, Generous);
        const QByteArray answer = fakes.terminal.all().mid(before);
        QVERIFY(answer.contains("XX1XX"));
        QVERIFY(answer.contains("JA1BRK"));
        const SpotStore &store = session.spotStore();
        QCOMPARE(store.count(), 2);
        const int listed = store.newestSlot();
        QCOMPARE(fieldText(store.at(listed).dxCall), "JA1BRK");
        QVERIFY(store.listed(listed));
        QCOMPARE(fieldText(store.at(listed).comment), "cq cq");
        QCOMPARE(fakes.view.added, 2);
        QCOMPARE(fakes.speaker.played.size(), 1); // the listed spot is not spoken
        session.shutDown();
    }

    // Two nodes, the first one down: after its failure (FAILURES=1) the next attempt goes to the
    // demo node, which asks "login: "; with no connect script the own call answers it, and the
    // node's start-up command follows, both shown as typed lines.
    void fallsBackToTheNextNodeAndLogsIn()
    {
        PrivateRuntimeDir runtime;
        DemoNode::Options options;
        options.spotsPerMinute = 0;
        DemoNode node(options);
        QVERIFY(node.listen(QHostAddress::LocalHost, 0));
        QTcpServer closed; // a port nobody listens on any more
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 deadPort = closed.serverPort();
        closed.close();

        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        settings.write(keys::TcpIp, "1");
        settings.write(keys::MyCall, "G0ABC");
        settings.write(keys::TcpAdr, "127.0.0.1");
        settings.write(keys::TcpPort, QByteArray::number(deadPort));
        settings.writeString("NODES", "HOST2", "127.0.0.1");
        settings.writeString("NODES", "PORT2", QByteArray::number(node.serverPort()));
        settings.writeString("NODES", "COMMANDS2", "sh/dx 3");
        settings.writeString("NODES", "FAILURES", "1");
        SessionRig rig(settings);
        ConnectionController &ctl = rig.session.controller();

        rig.clock.t += 31;
        rig.session.tick();
        rig.session.tick();
        QTRY_COMPARE_WITH_TIMEOUT(ctl.connState(), int(conn::Idle), Generous);
        QVERIFY(rig.terminal.all().contains("*** Trying node 1 of 2: 127.0.0.1 port " +
                                            QByteArray::number(deadPort)));
        QVERIFY(rig.terminal.all().contains(" with node 2 (127.0.0.1 port " +
                                            QByteArray::number(node.serverPort()) + ')'));

        rig.clock.t = ctl.connDue() + 1;
        rig.session.tick();
        QCOMPARE(ctl.statusText(),
                 "CLUSTER:Try Connect 127.0.0.1:" + QByteArray::number(node.serverPort()));
        rig.session.tick();
        QTRY_COMPARE_WITH_TIMEOUT(ctl.connSubState(), int(conn::ConnectScript), Generous);
        QTRY_VERIFY_WITH_TIMEOUT(rig.terminal.all().endsWith("login: "), Generous);
        rig.session.tick(); // no script: the prompt is answered
        QTRY_VERIFY_WITH_TIMEOUT(rig.terminal.all().contains("Hello G0ABC, this is DEMO-1"),
                                 Generous);
        QTRY_VERIFY_WITH_TIMEOUT(rig.terminal.all().count("G0ABC de DEMO-1") >= 2, Generous);
        QCOMPARE(rig.terminal.echoes, (QByteArrayList{"G0ABC", "sh/dx 3"}));
        QVERIFY(ctl.isConnected());
        rig.session.shutDown();
    }

    // DORIVIDE.INI replaced by a folder: the session runs on the defaults and the terminal says
    // once what could not be read and, at the first write, what could not be saved.
    void settingsFailuresReachTheTerminal()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DORIVIDE.INI"));
        QVERIFY(QDir().mkdir(path));
        IniFile settings(path);
        SessionRig rig(settings);
        const RecordingTerminal &terminal = rig.terminal;
        const QByteArray file = QFile::encodeName(path);
        QCOMPARE(terminal.all(), "\r\n*** Could not read the settings file \"" + file +
                                     "\" (a folder, not a regular file): the defaults are "
                                     "used\r\n");
        QCOMPARE(rig.bar.last(), QByteArray("Cluster Idle"));
        for (int i = 0; i < 3; ++i)
            settings.write(keys::Active, "1");
        QCOMPARE(terminal.chunks.size(), 2);
        QCOMPARE(terminal.chunks.last(), "\r\n*** Could not save to the settings file \"" + file +
                                             "\" (a folder, not a regular file): the file is "
                                             "left as it was\r\n");
        // The first failed write is on the status bar too, while the program runs.
        QCOMPARE(rig.bar.last(), QByteArray("Settings not saved: a folder, not a regular file"));
        QVERIFY(QFileInfo(path).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
