// A whole session in radio mode, headless: the client's Session talks to rivaz's engine (its ports
// on simulated air) over a local socket in a private runtime directory, and the engine's simulated
// air carries the connected-mode link to the demo node on loopback. The connect script logs in,
// spots are decoded and re-announced byte for byte on every radio port ('M' direct, 'V' via
// digipeaters), SH/DX is answered, the beacon goes out, and the losses: the node closing, the node
// unreachable (RETRYOUT), the engine quitting; and a station connecting to us. Time runs on a fake
// clock; only socket events are waited for.
#include "callfield.h"
#include "clustercommands.h"
#include "demonode.h"
#include "enginerecord.h"
#include "radiosessionrig.h"
#include "simulatedengine.h"
#include "spin.h"
#include "texts.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

constexpr int Flood = 3; // spots the node sends right after the login
const QByteArray MyCall = "N0CALL-1";
const QByteArray ClusterCall = "DEMO-1";
constexpr int OwnPort = 1;

QByteArray le16(qsizetype n)
{
    return QByteArray(1, char(n & 0xFF)) + char(n >> 8);
}

// The record the client pokes, built here by hand from the layout.
QByteArray record(char kind, int port, const QByteArray &destination, const QByteArray &text)
{
    return QByteArray(1, kind) + char(port) + call10(MyCall) + call10(destination) +
           le16(text.size()) + text + '\0';
}

// The re-announcement line of a stored spot, as a cluster node writes it.
QByteArray announcement(const SpotRecord &s)
{
    char line[160];
    const int n = std::snprintf(
        line, sizeof line, "DX de %s: %12.12s %-12.12s %-30.30s %2.2d%2.2dZ\r", s.spotter,
        s.frequency, s.dxCall, s.comment, spottime::hour(s.time), spottime::minute(s.time));
    return QByteArray(line, n);
}

struct RadioRig : RadioSessionRig {
    DemoNode node{[] {
        DemoNode::Options o;
        o.spotsPerMinute = 0;
        o.floodCount = Flood;
        return o;
    }()};
    RecordingStatusBar &bar = fakes.bar;
    RecordingTerminal &terminal = fakes.terminal;
    RecordingNotifier &linkBoxes = fakes.linkBoxes;
    RecordingNotifier &commandBoxes = fakes.commandBoxes;
    std::unique_ptr<SimulatedEngine> sim;

    RadioRig() : RadioSessionRig(MyCall, OwnPort, "beacon text\r\n")
    {
        node.listen(QHostAddress::LocalHost, 0);
    }
    ~RadioRig()
    {
        session.reset();
        sim.reset();
    }
    bool startSim(SimulatedEngine::Options options = {})
    {
        if (options.nodePort == 9000)
            options.nodePort = node.serverPort();
        sim = std::make_unique<SimulatedEngine>(options);
        return sim->start();
    }
    // From start-up through the connect request to the link coming up.
    bool connect(qint64 at = 31)
    {
        tickAt(at);
        tickAt(at + 3);
        return spinUntil([this] { return ctl().connSubState() == conn::ConnectScript; });
    }
    // The script logs in; the node's flood of spots follows.
    bool logIn(qint64 at = 37)
    {
        tickAt(at);
        return spinUntil([this] { return session->spotStore().count() == Flood; });
    }
    // Engine, session, link, login: online with the node's first spots.
    bool online() { return startSim() && startSession() && connect() && logIn(); }
    QByteArrayList recordsOfKind(char kind) const { return recordsTo(kind, {}); }
    // The records of a kind the engine received, those to one destination when it is given.
    QByteArrayList recordsTo(char kind, const QByteArray &destination) const
    {
        QByteArrayList out;
        for (const QByteArray &r : sim->records()) {
            if (r.startsWith(kind) &&
                (destination.isEmpty() || r.mid(12, 10) == call10(destination)))
                out << r;
        }
        return out;
    }
};

} // namespace

class TestRadioSession : public QObject
{
    Q_OBJECT

private slots:
    void loginSpotsReannouncedCommandsAndBeacon_data()
    {
        QTest::addColumn<QByteArray>("via");
        QTest::addColumn<QByteArrayList>("digipeaters");
        QTest::newRow("direct: M frames") << QByteArray() << QByteArrayList{};
        QTest::newRow("via two digipeaters: V frames")
            << QByteArray("RELAY, WIDE2-2") << QByteArrayList{"RELAY", "WIDE2-2"};
    }
    void loginSpotsReannouncedCommandsAndBeacon()
    {
        QFETCH(QByteArray, via);
        QFETCH(QByteArrayList, digipeaters);
        RadioRig r;
        r.settings.write(keys::AnnounceVia, via);
        QVERIFY(r.startSim());
        QVERIFY(r.startSession());
        QVERIFY(r.linkBoxes.messages.isEmpty());
        QCOMPARE(r.session->radioPortNames().size(), 2);
        QCOMPARE(r.sim->myCalls(), QByteArrayList{MyCall});

        QVERIFY(r.connect());
        QCOMPARE(r.recordsOfKind('S'), QByteArrayList{record('S', OwnPort, ClusterCall, "C")});
        QVERIFY(r.terminal.all().contains("*** CONNECTED With Station DEMO-1"));
        QCOMPARE(r.terminal.connectionsStarted, 1);
        QCOMPARE(r.bar.indicators.last(), 0);
        QVERIFY(r.logIn());
        QCOMPARE(r.ctl().connSubState(), int(conn::Online));
        QVERIFY(r.terminal.all().contains("N0CALL de DEMO-1"));
        QCOMPARE(r.fakes.view.added, Flood);
        // The script's answer went as a data record, ended by CR.
        QVERIFY(r.recordsOfKind('D').contains(record('D', OwnPort, ClusterCall, "N0CALL\r")));

        // Every spot once on every radio port, in port order, byte for byte.
        QByteArrayList expected;
        for (int slot = 0; slot < Flood; ++slot) {
            const QByteArray text = announcement(r.session->spotStore().at(slot));
            for (int port = 0; port < 2; ++port) {
                if (digipeaters.isEmpty()) {
                    expected << record('M', port, "DX", text);
                } else {
                    expected << QByteArray(1, 'V') + char(port) + call10(MyCall) + call10("DX") +
                                    le16(text.size()) + char(digipeaters.size()) +
                                    call10(digipeaters.at(0)) + call10(digipeaters.at(1)) + text +
                                    '\0';
                }
            }
        }
        const char kind = digipeaters.isEmpty() ? 'M' : 'V';
        const auto announced = [&] { return r.recordsTo(kind, "DX"); };
        QVERIFY(spinUntil([&] { return announced().size() >= expected.size(); }));
        QCOMPARE(announced(), expected);

        // The beacon went out once, as an unproto frame on the station's port, CR LF made CR.
        QCOMPARE(r.recordsTo('M', "BEACON"),
                 QByteArrayList{record('M', OwnPort, "BEACON", "beacon text\r")});

        // SH/DX goes as a data record and is answered over the air.
        const qsizetype before = r.terminal.all().size();
        r.session->commands().askDxList();
        QVERIFY(r.commandBoxes.messages.isEmpty());
        QVERIFY(spinUntil([&] { return r.terminal.all().mid(before).contains("dxdemo >"); }));
        QVERIFY(r.recordsOfKind('D').contains(record('D', OwnPort, ClusterCall, "SH/DX\r")));
        QCOMPARE(r.session->spotStore().count(), Flood);

        // The node closes the link: the engine reports it, the next attempt is 120 s later.
        const qint64 closedAt = r.clock.t;
        r.session->sendTypedLine("bye\r");
        QVERIFY(spinUntil([&] { return r.ctl().connState() == conn::Idle; }));
        QVERIFY(r.terminal.all().contains("*** DISCONNECTED From Station DEMO-1"));
        QCOMPARE(r.ctl().connDue(), closedAt + conn::RetryDelay);
        QCOMPARE(r.bar.indicators.last(), 1);
        QVERIFY(r.connect(closedAt - r.start + conn::RetryDelay + 1));
        QCOMPARE(r.recordsOfKind('S').size(), 2);
        QVERIFY(r.linkBoxes.messages.isEmpty());
    }

    void theNodeCannotBeReached()
    {
        RadioRig r;
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        SimulatedEngine::Options options;
        options.nodePort = closed.serverPort();
        closed.close();
        QVERIFY(r.startSim(options));
        QVERIFY(r.startSession());
        r.tickAt(31);
        r.tickAt(34);
        QVERIFY(spinUntil([&] { return r.ctl().connState() == conn::Idle; }));
        QVERIFY(r.terminal.all().contains("*** DISCONNECTED RETRYOUT With Station DEMO-1"));
        QVERIFY(r.bar.texts.contains(texts::FailedTryLater));
        QCOMPARE(r.ctl().connDue(), r.start + 34 + conn::RetryDelay);
        r.tickAt(34 + conn::RetryDelay);
        QCOMPARE(r.ctl().connState(), int(conn::Idle));
        r.tickAt(34 + conn::RetryDelay + 1);
        r.tickAt(34 + conn::RetryDelay + 4);
        QVERIFY(spinUntil([&] { return r.recordsOfKind('S').size() == 2; }));
        QVERIFY(spinUntil([&] { return r.ctl().connState() == conn::Idle; }));
    }

    void theEngineQuits()
    {
        RadioRig r;
        QVERIFY(r.online());
        r.sim.reset();
        QVERIFY(spinUntil([&] { return !r.ctl().linkUsable(); }));
        QCOMPARE(r.linkBoxes.messages, QByteArrayList{texts::DisconnectedFromEngine});
        QCOMPARE(r.ctl().statusText(), QByteArray(texts::NoServerConnection));
        // No further attempts, and commands say so instead of sending into the void.
        for (qint64 t = 40; t < 400; t += 3)
            r.tickAt(t);
        QCOMPARE(r.ctl().connState(), int(conn::Idle));
        QCOMPARE(r.ctl().statusText(), QByteArray(texts::NoServerConnection));
        r.session->commands().askDxList();
        QCOMPARE(r.commandBoxes.messages, QByteArrayList{texts::ClusterNotConnected});
        QCOMPARE(r.session->engineLink()->queuedRecords(), std::size_t(0));
    }

    // The engine is restarted under the running session: the client finds it at its next attempt,
    // sets the conversations up again without a box, connects and logs in; each loss is told by
    // one box, however many attempts find no engine.
    void theEngineIsRestarted()
    {
        RadioRig r;
        QVERIFY(r.online());
        r.sim.reset();
        QVERIFY(spinUntil([&] { return !r.ctl().linkUsable(); }));
        const qint64 lostAt = r.clock.t - r.start;
        QVERIFY(r.terminal.all().contains(QByteArray("*** ") + texts::NoServerConnection +
                                          " - next attempt at "));
        // The first attempt finds no engine: nothing new for the operator but the next time.
        r.tickAt(lostAt + conn::RetryDelay + 1);
        QVERIFY(spinUntil([&] { return r.session->engineLink()->setUpFinished(); }));
        QVERIFY(!r.ctl().linkUsable());
        QCOMPARE(r.ctl().connState(), int(conn::Idle));
        QCOMPARE(r.ctl().statusText(), QByteArray(texts::NoServerConnection));
        QCOMPARE(r.linkBoxes.messages, QByteArrayList{texts::DisconnectedFromEngine});

        // The engine is back: at the next attempt the client sets up, connects and logs in.
        QVERIFY(r.startSim());
        const qint64 back = lostAt + 2 * conn::RetryDelay + 2;
        r.tickAt(back);
        QVERIFY(spinUntil([&] { return r.ctl().linkUsable(); }));
        QCOMPARE(r.sim->myCalls(), QByteArrayList{MyCall});
        QCOMPARE(r.session->radioPortNames().size(), 2);
        const qsizetype before = r.terminal.all().size();
        QVERIFY(r.connect(back + 3));
        QCOMPARE(r.recordsOfKind('S'), QByteArrayList{record('S', OwnPort, ClusterCall, "C")});
        r.tickAt(back + 9);
        QVERIFY(spinUntil([&] {
            return r.ctl().connSubState() == conn::Online &&
                   r.terminal.all().mid(before).count("DX de ") >= Flood;
        }));
        QCOMPARE(r.linkBoxes.messages, QByteArrayList{texts::DisconnectedFromEngine});

        // Lost again: a second box, once.
        r.sim.reset();
        QVERIFY(spinUntil([&] { return !r.ctl().linkUsable(); }));
        QTest::qWait(50);
        QCOMPARE(r.linkBoxes.messages,
                 (QByteArrayList{texts::DisconnectedFromEngine, texts::DisconnectedFromEngine}));
    }

    void aStationConnectsToUsWhileOnline()
    {
        RadioRig r;
        QVERIFY(r.online());
        r.sim->sendIncomingConnect("XX1XX");
        QVERIFY(spinUntil(
            [&] { return r.recordsOfKind('S').contains(record('S', OwnPort, "XX1XX", "D")); }));
        QVERIFY(
            r.recordsOfKind('D').contains(record('D', OwnPort, "XX1XX", texts::NoTerminalService)));
        QVERIFY(spinUntil(
            [&] { return r.terminal.all().contains("*** DISCONNECTED From Station XX1XX"); }));
        // Our own link to the cluster carries on.
        QCOMPARE(r.ctl().connSubState(), int(conn::Online));
        const qsizetype before = r.terminal.all().size();
        r.session->commands().askWwv();
        QVERIFY(spinUntil([&] { return r.terminal.all().mid(before).contains("dxdemo >"); }));
        QCOMPARE(r.sim->linkedStations(), QByteArrayList{ClusterCall});
    }
};

QTEST_GUILESS_MAIN(TestRadioSession)
#include "tst_radiosession.moc"
