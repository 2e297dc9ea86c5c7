// The TCP link against a node on loopback: connect and login text, chunked reads, a spot line cut
// across writes, the node closing, a refused connection, a host name lookup and exact writes.
// Time is the fake clock's: the 120-second retry costs no waiting.
#include "clustercommands.h"
#include "loopbacknode.h"
#include "rig.h"
#include "tcplink.h"
#include "texts.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

const QByteArray spot =
    "DX de G0AAA:     14025.0  XX1XX        test                           1250Z\a\a\r\n";

using Node = LoopbackNode;

// A rig whose controller talks to the node through a real TcpLink.
struct TcpRig : Rig {
    RecordingNotifier notifier;
    TcpLink tcp{{&ctl, &terminal, &notifier, &settings, &clock}};

    TcpRig(const QByteArray &address, quint16 port) : Rig(true)
    {
        settings.write(keys::TcpAdr, address);
        settings.write(keys::TcpPort, QByteArray::number(port));
        ctl.setLink(&tcp);
    }
};

constexpr int Generous = 10000; // ms; only waits for socket events, never measures them

// Turns the event loop until the terminal was handed `count` chunks, and returns at once after the
// turn that did it, so that the link is seen as that turn left it.
bool waitForChunks(const TcpRig &rig, int count)
{
    QElapsedTimer waited;
    waited.start();
    while (rig.terminal.chunks.size() < count && waited.elapsed() < Generous)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return rig.terminal.chunks.size() == count;
}

} // namespace

class TestTcpLink : public QObject
{
    Q_OBJECT

private slots:
    void connectsAndShowsLogin()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.bringUpTo(conn::Connecting);
        QVERIFY(!rig.tcp.lookupPending());
        QTRY_VERIFY_WITH_TIMEOUT(node.peer(), Generous);
        node.peer()->write("login: ");
        QTRY_COMPARE_WITH_TIMEOUT(rig.terminal.all(), QByteArray("login: "), Generous);
        QCOMPARE(rig.ctl.connSubState(), int(conn::ConnectScript));
        QCOMPARE(rig.ctl.statusText(), QByteArray(texts::Connected));
        QCOMPARE(rig.bar.indicators.last(), 0);
    }

    void burstComesInChunksOfAtMost255()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.bringUpTo(conn::Online);
        QTRY_VERIFY_WITH_TIMEOUT(node.peer(), Generous);
        QByteArray burst;
        for (int i = 0; i < 600; ++i)
            burst += char('a' + i % 26);
        node.peer()->write(burst);
        QTRY_COMPARE_WITH_TIMEOUT(rig.terminal.all(), burst, Generous);
        QVERIFY(rig.terminal.chunks.size() >= 3);
        for (const QByteArray &chunk : rig.terminal.chunks)
            QVERIFY(chunk.size() <= TcpLink::ChunkSize);
    }

    // A read close on the previous one is part of a flood: the socket is left alone for a moment
    // after it, and what the node sends meanwhile is taken in with one read when the moment ends,
    // whole and in order. A read after a quiet spell leaves the socket as it is. (The test's clock
    // stands still unless moved: every read after the first is close on the one before.)
    void floodIsReadInPauses()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.bringUpTo(conn::Online);
        QTRY_VERIFY_WITH_TIMEOUT(node.peer(), Generous);
        QByteArrayList lines;
        for (const char *call : {"XX1XX", "XX2XX", "XX3XX", "XX4XX", "XX5XX"})
            lines << QByteArray(spot).replace("XX1XX", call);

        node.peer()->write(lines[0]);
        QVERIFY(waitForChunks(rig, 1));
        QVERIFY(!rig.tcp.readPaused());
        node.peer()->write(lines[1]);
        QVERIFY(waitForChunks(rig, 2));
        QVERIFY(rig.tcp.readPaused());
        // Sent during the pause, in two writes: they wait, then come in together.
        node.peer()->write(lines[2]);
        node.peer()->flush();
        node.peer()->write(lines[3]);
        node.peer()->flush();
        QCoreApplication::processEvents();
        QCOMPARE(rig.terminal.chunks.size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(rig.terminal.all(), lines.mid(0, 4).join(), Generous);
        QCOMPARE(rig.terminal.chunks, (QByteArrayList{lines[0], lines[1], lines[2] + lines[3]}));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.tcp.readPaused(), Generous);

        rig.clock.ms += 1000; // a quiet second
        node.peer()->write(lines[4]);
        QVERIFY(waitForChunks(rig, 4));
        QCOMPARE(rig.terminal.chunks.last(), lines[4]);
        QVERIFY(!rig.tcp.readPaused());
        QByteArrayList decoded;
        for (const QByteArray &line : std::as_const(lines))
            decoded << line.chopped(2);
        QCOMPARE(rig.spots.lines, decoded);
    }

    // The node closes while the link pauses in a flood: what it sent is all shown, then the loss.
    void nodeClosingDuringAPauseLosesNothing()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.bringUpTo(conn::Online);
        QTRY_VERIFY_WITH_TIMEOUT(node.peer(), Generous);
        node.peer()->write("one\r\n");
        QVERIFY(waitForChunks(rig, 1));
        node.peer()->write(spot);
        QVERIFY(waitForChunks(rig, 2));
        QVERIFY(rig.tcp.readPaused());
        node.peer()->write("bye\r\n");
        node.peer()->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connState(), int(conn::Idle), Generous);
        QVERIFY2(rig.terminal.all().startsWith("one\r\n" + spot + "bye\r\n\r\n" +
                                               texts::DisconnectedSocket),
                 rig.terminal.all().constData());
        QCOMPARE(rig.spots.lines, QByteArrayList{spot.chopped(2)});
    }

    void spotCutAcrossWritesIsDecodedOnce()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.bringUpTo(conn::Online);
        QTRY_VERIFY_WITH_TIMEOUT(node.peer(), Generous);
        node.peer()->write(spot.left(30));
        QTRY_COMPARE_WITH_TIMEOUT(rig.terminal.all(), spot.left(30), Generous);
        node.peer()->write(spot.mid(30) + spot);
        QTRY_COMPARE_WITH_TIMEOUT(rig.terminal.all(), spot + spot, Generous);
        const QByteArray line = spot.chopped(2);
        QCOMPARE(rig.spots.lines, (QByteArrayList{line, line}));
    }

    // A telnet node negotiates before its first words and colours its spots: the terminal shows
    // text only, every option is refused, and the spot is found.
    void telnetNodeIsAnsweredAndItsTextKept()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.bringUpTo(conn::Online);
        QTRY_VERIFY_WITH_TIMEOUT(node.peer(), Generous);
        const QByteArray willEcho("\xff\xfb\x01", 3);
        const QByteArray doTtype("\xff\xfd\x18", 3);
        node.peer()->write(willEcho + doTtype + "Hello \xff\xff\r\n" + willEcho + "\a\x1b[33m" +
                           spot);
        const QByteArray shown = "Hello \xff\r\n\a\x1b[33m" + spot;
        QTRY_COMPARE_WITH_TIMEOUT(rig.terminal.all(), shown, Generous);
        QTRY_COMPARE_WITH_TIMEOUT(node.received, QByteArray("\xff\xfe\x01\xff\xfc\x18", 6),
                                  Generous);
        QCOMPARE(rig.spots.lines, QByteArrayList{spot.chopped(2)});
    }

    void nodeClosesAndIsRetriedWithNewSocket()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.bringUpTo(conn::Online);
        QTRY_VERIFY_WITH_TIMEOUT(node.peer(), Generous);
        node.peer()->write("bye\r\n");
        node.peer()->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connState(), int(conn::Idle), Generous);
        // The notice goes on a line of its own, whatever the node's last line was, and the failure
        // stays told with the time of the next attempt.
        QVERIFY(rig.terminal.all().startsWith(
            QByteArray("bye\r\n\r\n") + texts::DisconnectedSocket +
            "\r\n\r\n*** CLUSTER:Failed I'll Try Later - next attempt at "));
        QVERIFY(rig.bar.texts.contains(texts::FailedTryLater));
        QCOMPARE(rig.ctl.connSubState(), int(conn::Disconnect));
        QCOMPARE(rig.ctl.connDue(), rig.clock.t + conn::RetryDelay);
        QCOMPARE(rig.bar.indicators.last(), 1);

        rig.tickAt(37 + 119);
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        rig.tickAt(37 + 121);
        rig.tickAt(37 + 124);
        QTRY_COMPARE_WITH_TIMEOUT(node.peers.size(), 2, Generous);
        QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connSubState(), int(conn::ConnectScript), Generous);
        QCOMPARE(rig.tcp.socketsCreated(), 2);
        // The terminal learnt of each connection, so it decides each one's code page afresh.
        QCOMPARE(rig.terminal.connectionsStarted, 2);
    }

    void operatorDisconnectClosesQuietly()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.bringUpTo(conn::Online);
        QTRY_VERIFY_WITH_TIMEOUT(node.peer(), Generous);
        rig.ctl.disconnectNow();
        rig.tickAt(40);
        QTRY_COMPARE_WITH_TIMEOUT(node.peer()->state(), QAbstractSocket::UnconnectedState,
                                  Generous);
        // Our own shutdown is no loss of the link: no notice, no failure status.
        QCOMPARE(rig.ctl.statusText(), QByteArray(texts::ClusterBbsIdle));
        QVERIFY(!rig.bar.texts.contains(texts::FailedTryLater));
        QVERIFY(!rig.terminal.all().contains(texts::DisconnectedSocket));
        QCOMPARE(rig.ctl.connDue(), rig.clock.t + conn::RetryDelay);
    }

    void refusedConnectionKeepsBeingRetried()
    {
        quint16 closedPort = 0;
        {
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost));
            closedPort = gone.serverPort();
        }
        TcpRig rig("127.0.0.1", closedPort);
        rig.bringUpTo(conn::Connecting);
        QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connState(), int(conn::Idle), Generous);
        QCOMPARE(rig.ctl.statusText(), QByteArray(texts::FailedTryLater));
        // The terminal says why, naming the node called.
        const QByteArray why = "*** Could not connect to 127.0.0.1 port " +
                               QByteArray::number(closedPort) + ": Connection refused";
        QVERIFY2(rig.terminal.all().contains(why), rig.terminal.all().constData());
        rig.tickAt(34 + 121);
        rig.tickAt(34 + 124);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Connecting));
        QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connState(), int(conn::Idle), Generous);
        QCOMPARE(rig.bar.texts.count(texts::FailedTryLater), 2);
        QCOMPARE(rig.tcp.socketsCreated(), 2);
        QVERIFY(rig.notifier.messages.isEmpty());
    }

    // A port out of range would be cut to 16 bits (74835 calls 9299, -1 calls 65535).
    void portOutsideItsRangeIsRefused_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("74835") << QByteArray("74835") << QByteArray("74835");
        QTest::newRow("-1") << QByteArray("-1") << QByteArray("-1");
        QTest::newRow("0") << QByteArray("0") << QByteArray("0");
        QTest::newRow("no number") << QByteArray("telnet") << QByteArray("0");
    }
    void portOutsideItsRangeIsRefused()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QByteArray, shown);
        Node node;
        TcpRig rig("127.0.0.1", 0);
        rig.settings.write(keys::TcpPort, setting);
        rig.bringUpTo(conn::Connecting);
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(rig.tcp.socketsCreated(), 0);
        QCOMPARE(rig.ctl.statusText(), "CLUSTER:Bad TCPPORT " + shown);
        QVERIFY2(rig.terminal.all().startsWith("\r\n*** [PACKET] TCPPORT=" + shown +
                                               " in DORIVIDE.INI is no TCP port (1 to 65535)"),
                 rig.terminal.all().constData());
        QVERIFY(rig.terminal.all().contains("*** CLUSTER:Bad TCPPORT " + shown +
                                            " - next attempt at "));
        QTest::qWait(100);
        QVERIFY(node.peers.isEmpty());
    }

    // With a list of nodes the link calls the node it is given, and a node's bad port or empty
    // host names that node's key.
    void callsTheNodeItIsGiven_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("port"); // 0: the loopback node's
        QTest::addColumn<QByteArray>("notice");
        QTest::newRow("node 3") << QByteArray("127.0.0.1") << 0 << QByteArray();
        QTest::newRow("bad port") << QByteArray("127.0.0.1") << 70000
                                  << QByteArray("*** [NODES] PORT3=70000 in DORIVIDE.INI is no TCP "
                                                "port (1 to 65535)");
        QTest::newRow("no host")
            << QByteArray() << 7300
            << QByteArray("*** [NODES] HOST3 in DORIVIDE.INI is empty: no node to call");
    }
    void callsTheNodeItIsGiven()
    {
        QFETCH(QByteArray, host);
        QFETCH(int, port);
        QFETCH(QByteArray, notice);
        Node node;
        TcpRig rig("10.255.255.1", 1); // node 1: never called
        rig.tcp.setNodeSource([&] {
            return ClusterNode{3, host, port ? port : node.server.serverPort(), {}, {}};
        });
        rig.bringUpTo(conn::Connecting);
        if (notice.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connSubState(), int(conn::ConnectScript), Generous);
            QCOMPARE(node.peers.size(), 1);
            return;
        }
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QVERIFY2(rig.terminal.all().startsWith("\r\n" + notice), rig.terminal.all().constData());
        QCOMPARE(rig.tcp.socketsCreated(), host.isEmpty() ? 1 : 0);
    }

    // The README once showed a comment after the host name, which the settings rules keep as part
    // of the value: the failed lookup shows the name it tried, so the mistake is visible.
    void failedLookupShowsTheName()
    {
        const QByteArray name = "dxc.example.org    ; the node's host name";
        TcpRig rig(name, 7300);
        rig.bringUpTo(conn::Connecting);
        QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connState(), int(conn::Idle), Generous);
        QVERIFY2(
            rig.terminal.all().startsWith("\r\n*** Could not find the node \"" + name + "\": "),
            rig.terminal.all().constData());
        QCOMPARE(rig.ctl.statusText(), QByteArray(texts::FailedTryLater));
    }

    void hostNameIsLookedUpFirst()
    {
        Node node;
        TcpRig rig("localhost", node.server.serverPort());
        rig.bringUpTo(conn::Connecting);
        QVERIFY(rig.tcp.lookupPending());
        QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connSubState(), int(conn::ConnectScript), Generous);
        QVERIFY(!rig.tcp.lookupPending());
        QTRY_COMPARE_WITH_TIMEOUT(node.peers.size(), 1, Generous);
    }

    void disconnectDuringLookupOpensNothing()
    {
        Node node;
        TcpRig rig("localhost", node.server.serverPort());
        rig.bringUpTo(conn::Connecting);
        QVERIFY(rig.tcp.lookupPending());
        rig.ctl.requestDisconnect();
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        // A lookup of the same name started now ends after the aborted one would have.
        bool looked = false;
        QHostInfo::lookupHost(QStringLiteral("localhost"), &node.server,
                              [&looked](const QHostInfo &) { looked = true; });
        QTRY_VERIFY_WITH_TIMEOUT(looked, Generous);
        QTest::qWait(300);
        QVERIFY(node.peers.isEmpty());
    }

    void askDxListWritesExactly()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.bringUpTo(conn::Online);
        ClusterCommands commands(rig.ctl, rig.notifier);
        commands.askDxList();
        QTRY_COMPARE_WITH_TIMEOUT(node.received, QByteArray("SH/DX\n"), Generous);
    }

    void writeBeforeAnySocketIsSilentAfterCloseShowsError()
    {
        Node node;
        TcpRig rig("127.0.0.1", node.server.serverPort());
        rig.tcp.send({}, "early\n", 'D');
        QVERIFY(rig.notifier.messages.isEmpty());

        rig.bringUpTo(conn::Online);
        QTRY_VERIFY_WITH_TIMEOUT(node.peer(), Generous);
        node.peer()->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connState(), int(conn::Idle), Generous);
        rig.tcp.send({}, "late\n", 'D');
        QCOMPARE(rig.notifier.messages.size(), 1);
        // The platform's own error number and text, not the number of Qt's error kind.
        QCOMPARE(rig.notifier.messages[0], QByteArray(texts::ErrorWriteData) +
                                               "\n\nWinsock Error " + QByteArray::number(ENOTCONN) +
                                               ' ' + std::strerror(ENOTCONN));
        QVERIFY(!node.received.contains("early"));
    }
};

QTEST_GUILESS_MAIN(TestTcpLink)
#include "tst_tcplink.moc"
