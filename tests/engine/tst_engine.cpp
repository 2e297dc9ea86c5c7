// The engine as the client meets it, on the air: a client engine and a gateway engine share a
// simulated channel (kissair's server, in-process), the gateway bridges DEMO-1 to the demo node,
// and the test plays the client over the conversation layer (registration, MyCall, both advise
// loops, the port list, records). Login, spots and SH/DX through the air, with and without loss;
// a beacon heard by the far engine; a station that never answers (RETRYOUT); a station calling
// the client's call; the node saying goodbye; the client's engine restarted, and the client
// leaving and coming back; records the engine must refuse.
#include "conversation.h"
#include "demonode.h"
#include "enginenames.h"
#include "enginerecord.h"
#include "engineserver.h"
#include "kissairserver.h"
#include "packetengine.h"
#include "radioport.h"
#include "runtimedir.h"
#include "spin.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QByteArray MyCall = "N0CALL-1";
const QByteArray NodeCall = "DEMO-1";
constexpr int Patience = 60000;

QByteArray record(char kind, const QByteArray &destination, const QByteArray &text, int port = 0)
{
    EngineRecord r;
    r.kind = kind;
    r.port = quint8(port);
    r.source = MyCall;
    r.destination = destination;
    r.text = text;
    return r.encode();
}

DataLink::Params quickLink()
{
    DataLink::Params p;
    p.initialRoundTripMs = 250;
    p.minT1Ms = 300;
    p.maxT1Ms = 3000;
    p.ackDelayMs = 30;
    p.retries = 10;
    return p;
}

struct AirRig {
    PrivateRuntimeDir runtime;
    DemoNode node{[] {
        DemoNode::Options o;
        o.spotsPerMinute = 0;
        o.floodCount = 3;
        return o;
    }()};
    std::unique_ptr<KissAirServer> air;
    std::unique_ptr<PacketEngine> gateway;
    std::unique_ptr<PacketEngine> engine;
    Conversation monitor;
    Conversation data;
    QList<InboundRecord> status;
    QList<InboundRecord> infos;
    QByteArray received;
    QByteArrayList gatewayNotes;
    QByteArrayList engineNotes; // of the first client engine
    QByteArray ports;
    EngineConfig clientConfig;

    explicit AirRig(double loss, const DataLink::Params &link = quickLink())
    {
        node.listen(QHostAddress::LocalHost, 0);
        AirChannel::Options channel;
        channel.baud = 38400;
        channel.lossShare = loss;
        air = std::make_unique<KissAirServer>(channel);
        air->listen(QHostAddress::LocalHost, 0);
        const QString airPort = QStringLiteral("kiss-tcp:127.0.0.1:%1").arg(air->serverPort());

        EngineConfig g;
        g.ports << *EngineConfig::parsePort(airPort, nullptr);
        g.gateways << *Gateway::parse(QStringLiteral("DEMO-1=127.0.0.1:%1").arg(node.serverPort()),
                                      nullptr);
        g.link = link;
        g.kiss.txDelay = 0;
        g.serveClient = false;
        gateway = std::make_unique<PacketEngine>(g);
        QObject::connect(gateway.get(), &PacketEngine::note,
                         [this](const QByteArray &line) { gatewayNotes << line; });

        clientConfig = g;
        clientConfig.ports.first().name = "144.800 MHz";
        clientConfig.gateways.clear();
        clientConfig.serveClient = true;
        engine = std::make_unique<PacketEngine>(clientConfig);
        QObject::connect(engine.get(), &PacketEngine::note,
                         [this](const QByteArray &line) { engineNotes << line; });

        QObject::connect(&data, &Conversation::adviseData,
                         [this](const QByteArray &item, const QByteArray &bytes) {
                             const std::optional<InboundRecord> r = InboundRecord::decode(bytes);
                             if (!r)
                                 return;
                             if (item == engine::StatusData)
                                 status << *r;
                             if (r->kind == 'D')
                                 received += r->text;
                             if (item == engine::InfoData)
                                 infos << *r;
                         });
    }

    bool start()
    {
        QString why;
        if (!gateway->start(&why) || !engine->start(&why)) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        return spinUntil(
            [&] { return gateway->ports().first()->isUp() && engine->ports().first()->isUp(); });
    }

    // The client's set-up, step by step as the client does it.
    bool setUp()
    {
        int done = 0;
        bool allOk = true;
        const auto next = [&](const Conversation::Outcome &o) {
            allOk = allOk && o.ok;
            ++done;
        };
        monitor.open(engine::Service, engine::MonitorTopic, 1000, next);
        if (!spinUntil([&] { return done == 1; }))
            return false;
        monitor.poke(engine::MonData, wire::TextFormat,
                     EngineRecord::registration(engine::DataTopic).encode(), 1000, next);
        data.open(engine::Service, engine::DataTopic, 1000, next);
        if (!spinUntil([&] { return done == 3; }))
            return false;
        data.startAdvise(engine::InfoData, wire::TextFormat, false, 1000, next);
        data.poke(engine::InfoData, wire::TextFormat, MyCall + '\0', 1000, next);
        data.startAdvise(engine::StatusData, wire::TextFormat, false, 1000, next);
        monitor.request(engine::Ports, wire::TextFormat, 1000, [&](const Conversation::Outcome &o) {
            ports = o.data;
            next(o);
        });
        return spinUntil([&] { return done == 7; }) && allOk;
    }

    bool poke(const QByteArray &bytes)
    {
        bool finished = false, ok = false;
        monitor.poke(engine::InfoData, wire::TextFormat, bytes, 1000,
                     [&](const Conversation::Outcome &o) {
                         finished = true;
                         ok = o.ok;
                     });
        spinUntil([&] { return finished; });
        return ok;
    }

    bool statusSaid(const QByteArray &text) const
    {
        for (const InboundRecord &r : status) {
            if (r.kind == 'C' && r.text == text + '\r')
                return true;
        }
        return false;
    }
    bool waitStatus(const QByteArray &text, int ms = Patience)
    {
        return spinUntil([&] { return statusSaid(text); }, ms);
    }
    bool waitText(const QByteArray &text, int ms = Patience)
    {
        return spinUntil([&] { return received.contains(text); }, ms);
    }
    // Calls DEMO-1 and logs in; true once the node's first spots arrived.
    bool logIn()
    {
        return poke(record('S', NodeCall, "C")) && waitText("login: ") &&
               poke(record('D', NodeCall, "N0CALL\r")) &&
               spinUntil([&] { return received.count("DX de ") >= 3; }, Patience);
    }
    // The client set up anew after it or its engine went: it calls DEMO-1 again, and the node
    // asks for the login as at the first call.
    bool callAgain()
    {
        received.clear();
        status.clear();
        return setUp() && poke(record('S', NodeCall, "C")) &&
               waitStatus("*** CONNECTED With Station DEMO-1") && waitText("login: ");
    }
};

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT
private slots:
    void setUpAndPortList();
    void clusterSessionOverTheAir_data();
    void clusterSessionOverTheAir();
    void beaconHeardByTheFarEngine();
    void stationThatNeverAnswers();
    void stationCallingTheClient();
    void clientEngineRestarted();
    void clientLeftAndCameBack();
    void recordsRefused();
    void clientFasterThanTheAir();
};

void TestEngine::setUpAndPortList()
{
    AirRig rig(0);
    QVERIFY(rig.start());
    QVERIFY(rig.setUp());
    QCOMPARE(rig.ports, QByteArray("1;144.800 MHz\0", 14));
    QCOMPARE(rig.engine->server().myCalls(), QByteArrayList{MyCall});
}

void TestEngine::clusterSessionOverTheAir_data()
{
    QTest::addColumn<double>("loss");
    QTest::newRow("clear channel") << 0.0;
    QTest::newRow("a fifth of the frames lost") << 0.2;
}

// Login, the node's flood of spots, SH/DX answered, BYE: the node's last words arrive before the
// link ends, and the client hears "*** DISCONNECTED From Station DEMO-1".
void TestEngine::clusterSessionOverTheAir()
{
    QFETCH(double, loss);
    AirRig rig(loss);
    QVERIFY(rig.start());
    QVERIFY(rig.setUp());
    QVERIFY(rig.poke(record('S', NodeCall, "C")));
    QVERIFY(rig.waitStatus("*** CONNECTED With Station DEMO-1"));
    QVERIFY(rig.waitText("login: "));
    QVERIFY(rig.poke(record('D', NodeCall, "N0CALL\r")));
    QVERIFY(spinUntil([&] { return rig.received.count("DX de ") >= 3; }, Patience));
    // Packet line ends: CR alone, never LF.
    QVERIFY(!rig.received.contains('\n'));
    // A spot of our own, then the listing: the spot comes back with us as its spotter.
    QVERIFY(rig.poke(record('D', NodeCall, "DX 14025.0 JA1XYZ over the air\r")));
    QVERIFY(rig.waitText("DX de N0CALL:"));
    QVERIFY(rig.poke(record('D', NodeCall, "SH/DX\r")));
    QVERIFY(rig.waitText("JA1XYZ       "));
    QVERIFY(spinUntil(
        [&] { return rig.received.contains("over the air                   <N0CALL>\r"); },
        Patience));
    const qsizetype before = rig.received.size();
    QVERIFY(rig.poke(record('D', NodeCall, "BYE\r")));
    QVERIFY(rig.waitStatus("*** DISCONNECTED From Station DEMO-1"));
    QVERIFY(rig.received.size() > before); // the goodbye came before the end
    QVERIFY(spinUntil([&] { return rig.gateway->gateway().bridges() == 0; }));
    for (const InboundRecord &r : rig.infos)
        QCOMPARE(r.source, NodeCall);
}

// An unproto beacon from the client is heard by the engine at the other end of the channel.
void TestEngine::beaconHeardByTheFarEngine()
{
    AirRig rig(0);
    QVERIFY(rig.start());
    QVERIFY(rig.setUp());
    QVERIFY(rig.poke(record('M', "BEACON", "N0CALL-1 DX cluster client\r")));
    QVERIFY(spinUntil([&] { return !rig.gateway->server().heardList().entries().isEmpty(); }));
    const HeardList::Entry heard = rig.gateway->server().heardList().entries().first();
    QCOMPARE(heard.call, MyCall);
    QCOMPARE(heard.first, heard.last);
    QVERIFY(spinUntil([&] {
        return rig.gatewayNotes.contains(
            "monitor 1:Fm N0CALL-1 To BEACON <UI C>: N0CALL-1 DX cluster client");
    }));
    // And a spot re-announcement via digipeaters ('V').
    EngineRecord v;
    v.kind = 'V';
    v.source = MyCall;
    v.destination = "DX";
    v.digipeaters = {"WIDE1-1", "WIDE2-2"};
    v.text = "DX de K1ABC: 14025.0 JA1XYZ\r";
    QVERIFY(rig.poke(v.encode()));
    QVERIFY(spinUntil([&] {
        return rig.gatewayNotes.contains(
            "monitor 1:Fm N0CALL-1 To DX Via WIDE1-1,WIDE2-2 <UI C>: DX de K1ABC: 14025.0 JA1XYZ");
    }));
}

void TestEngine::stationThatNeverAnswers()
{
    DataLink::Params link = quickLink();
    link.retries = 3;
    link.maxT1Ms = 500;
    AirRig rig(0, link);
    QVERIFY(rig.start());
    QVERIFY(rig.setUp());
    QVERIFY(rig.poke(record('S', "NOBODY", "C")));
    QVERIFY(rig.waitStatus("*** DISCONNECTED RETRYOUT With Station NOBODY", 20000));
    QVERIFY(!rig.statusSaid("*** CONNECTED With Station NOBODY"));
}

// A station calls the client's own call: the client is told who, and what it says arrives.
void TestEngine::stationCallingTheClient()
{
    AirRig rig(0);
    QVERIFY(rig.start());
    QVERIFY(rig.setUp());
    RadioPort *far = rig.gateway->ports().first();
    QVERIFY(far->connectTo("G4ABC-7", MyCall));
    QVERIFY(rig.waitStatus("*** CONNECTED To Station G4ABC-7"));
    QVERIFY(far->sendData("G4ABC-7", MyCall, "hello from G4ABC\r"));
    QVERIFY(rig.waitText("hello from G4ABC\r"));
    QVERIFY(rig.poke(record('S', "G4ABC-7", "D")));
    QVERIFY(rig.waitStatus("*** DISCONNECTED From Station G4ABC-7"));
}

// The client's engine is restarted while its link to the gateway is up, and the client calls
// DEMO-1 again before the gateway noticed: the gateway's link is called anew, and the client gets
// a new node session (the node asks for the login again), not the old session's tail.
void TestEngine::clientEngineRestarted()
{
    AirRig rig(0);
    QVERIFY(rig.start());
    QVERIFY(rig.setUp());
    QVERIFY(rig.logIn());

    rig.engine.reset();
    QVERIFY(spinUntil([&] { return !rig.monitor.isOpen() && !rig.data.isOpen(); }));
    rig.engine = std::make_unique<PacketEngine>(rig.clientConfig);
    QString why;
    QVERIFY2(rig.engine->start(&why), qPrintable(why));
    QVERIFY(spinUntil([&] { return rig.engine->ports().first()->isUp(); }));
    QVERIFY(rig.callAgain());
    QVERIFY(
        rig.gatewayNotes.contains("gateway DEMO-1: N0CALL-1 left; closing the node connection"));
    QCOMPARE(rig.gateway->gateway().bridges(), 1);
}

// The client goes (it quits, or dies) while its link to DEMO-1 is up: the engine ends the link,
// since nobody reads it any more, and leaves the gateway's links alone. The client started again
// calls DEMO-1 anew and gets a node session that asks for the login, as at its first start.
void TestEngine::clientLeftAndCameBack()
{
    AirRig rig(0);
    QVERIFY(rig.start());
    QVERIFY(rig.setUp());
    QVERIFY(rig.logIn());

    rig.monitor.close();
    rig.data.close();
    QVERIFY(spinUntil([&] {
        return rig.gatewayNotes.contains(
            "gateway DEMO-1: N0CALL-1 left; closing the node connection");
    }));
    QVERIFY(
        rig.engineNotes.contains("port 1: the client left: ending the link N0CALL-1 <> DEMO-1"));
    QCOMPARE(rig.gateway->gateway().bridges(), 0);
    QVERIFY(spinUntil([&] {
        const QList<RadioPort::LinkInfo> links = rig.engine->ports().first()->links();
        return std::all_of(links.begin(), links.end(),
                           [](const RadioPort::LinkInfo &l) { return l.state == "disconnected"; });
    }));

    QVERIFY(rig.callAgain());
    QCOMPARE(rig.gateway->gateway().bridges(), 1);
}

// Records the engine cannot carry out are refused, with a word on its console, and nothing else
// happens: a port it does not have, a call that is no AX.25 call, a kind it does not know.
void TestEngine::recordsRefused()
{
    AirRig rig(0);
    QVERIFY(rig.start());
    QVERIFY(rig.setUp());
    QVERIFY(!rig.poke(record('S', NodeCall, "C", 5)));
    QVERIFY(rig.engineNotes.contains("record for port 6 refused: there are 1 ports"));
    QVERIFY(!rig.poke(record('S', "EA8/DL1ABC", "C")));
    QVERIFY(rig.statusSaid("*** DISCONNECTED RETRYOUT With Station EA8/DL1ABC"));
    QVERIFY(!rig.poke(record('Q', NodeCall, "?")));
    QVERIFY(!rig.poke(QByteArray("\x44\x00short", 7)));
    // A port whose TNC has gone: the call fails at once.
    rig.air.reset();
    QVERIFY(spinUntil([&] { return !rig.engine->ports().first()->isUp(); }));
    QVERIFY(rig.poke(record('S', NodeCall, "C")));
    QVERIFY(rig.statusSaid("*** DISCONNECTED RETRYOUT With Station DEMO-1"));
    QVERIFY(rig.engineNotes.contains("port 1 is down: cannot call DEMO-1"));
    QVERIFY(rig.poke(record('D', "NOLINK", "lost\r")));
    QVERIFY(rig.engineNotes.contains("no link from N0CALL-1 to NOLINK: dropped 5 bytes"));
    QVERIFY(rig.engine->ports().first()->links().isEmpty());
}

// The client writes to a link whose peer cannot take anything (its receiver is full): the engine
// holds a few minutes' worth of air time and refuses the records past it, with a word on its
// console, instead of filling its memory; once the peer takes data again, the engine takes the
// client's records again.
void TestEngine::clientFasterThanTheAir()
{
    AirRig rig(0);
    QVERIFY(rig.start());
    QVERIFY(rig.setUp());
    RadioPort *far = rig.gateway->ports().first();
    QVERIFY(far->connectTo("G4ABC-7", MyCall));
    QVERIFY(rig.waitStatus("*** CONNECTED To Station G4ABC-7"));
    far->setBusy("G4ABC-7", MyCall, true);
    QVERIFY(spinUntil([&] { return far->links().size() == 1; }));

    const QByteArray text(4000, 'x');
    int taken = 0;
    while (taken < 40 && rig.poke(record('D', "G4ABC-7", text)))
        ++taken;
    QVERIFY2(taken >= 5 && taken <= 9, qPrintable(QString::number(taken)));
    RadioPort *own = rig.engine->ports().first();
    QVERIFY(own->queuedBytes(MyCall, "G4ABC-7") <= 32 * 1024);
    QVERIFY(std::any_of(rig.engineNotes.begin(), rig.engineNotes.end(), [](const QByteArray &n) {
        return n.startsWith("link N0CALL-1 <> G4ABC-7 is behind: ") &&
               n.endsWith("; refused 4000 more");
    }));

    far->setBusy("G4ABC-7", MyCall, false);
    QVERIFY(spinUntil([&] { return own->queuedBytes(MyCall, "G4ABC-7") < 16 * 1024; }));
    QVERIFY(rig.poke(record('D', "G4ABC-7", text)));
}

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
