// The packet-engine link against rivaz's engine on simulated air (or a bare server half) on a local
// socket in a private runtime directory: the set-up and each of its steps refused, no engine at
// all in both link modes, the port-list replies, records kept in order and tried three times
// without blocking, the advise records, a station connecting to us, and the engine going away or
// breaking the format.
#include "callfield.h"
#include "conversationserver.h"
#include "enginenames.h"
#include "enginerecord.h"
#include "packetenginelink.h"
#include "radiocalls.h"
#include "rig.h"
#include "runtimedir.h"
#include "simulatedengine.h"
#include "spin.h"
#include "texts.h"
#include "tracecapture.h"

#include <QDir>
#include <QTcpServer>
#include <QTest>

#include <ctime>
#include <memory>

namespace {

QByteArray control(const QByteArray &station, char request)
{
    return QByteArray("S\0", 2) + call10("N0CALL-1") + call10(station) + QByteArray("\x01\0", 2) +
           request + '\0';
}

const QByteArrayList SixBoxes{texts::CantStartMonitor,   texts::CantRegisterApplication,
                              texts::CantStartAx25,      texts::CantStartAx25Advise,
                              texts::CantRegisterMyCall, texts::CantStartAx25Status};

// A controller with recording fakes, the link under test and, when started, the engine.
struct EngineRig {
    PrivateRuntimeDir runtime;
    bool radio;
    Rig rig;
    RecordingTerminal terminal;
    RecordingNotifier boxes;
    RadioCalls calls{0, "N0CALL-1", "CLUSTER"};
    std::unique_ptr<SimulatedEngine> sim;
    std::unique_ptr<PacketEngineLink> link;

    explicit EngineRig(bool radioMode = true) : radio(radioMode), rig(!radioMode) {}
    ~EngineRig()
    {
        link.reset();
        sim.reset();
    }

    bool startSim(SimulatedEngine::Options options = {})
    {
        sim = std::make_unique<SimulatedEngine>(options);
        return sim->start();
    }
    // Builds the link and waits until its set-up ran through.
    bool setUp(int transactionMs = 1000)
    {
        PacketEngineLink::Ports ports;
        ports.events = &rig.ctl;
        ports.terminal = &terminal;
        ports.notifier = &boxes;
        ports.settings = &rig.settings;
        ports.calls = &calls;
        link = std::make_unique<PacketEngineLink>(ports, radio);
        link->setTimeouts({transactionMs, 2 * transactionMs});
        if (radio)
            rig.ctl.setLink(link.get());
        link->setUp();
        return spinUntil([this] { return link->setUpFinished(); });
    }
    // Radio mode, online with the cluster: the engine's simulated air reaches a node that only
    // listens.
    bool bringOnline(QTcpServer &node)
    {
        if (!node.listen(QHostAddress::LocalHost, 0))
            return false;
        SimulatedEngine::Options options;
        options.nodePort = node.serverPort();
        if (!startSim(options) || !setUp())
            return false;
        rig.tickAt(31);
        rig.tickAt(34); // the connect request
        if (!spinUntil([this] { return rig.ctl.connSubState() == conn::ConnectScript; }))
            return false;
        rig.tickAt(37);
        return rig.ctl.connSubState() == conn::Online;
    }
    // Radio mode: online with the cluster; TCP mode: the engine is there, the cluster is not.
    bool startInItsMode(QTcpServer &node)
    {
        return radio ? bringOnline(node) : startSim() && setUp();
    }
};

void bothLinkModes()
{
    QTest::addColumn<bool>("radio");
    QTest::newRow("radio mode") << true;
    QTest::newRow("TCP mode") << false;
}

// TCP mode misses the engine only for re-announcing spots ([CLUSTER] REDIRECT).
void bothLinkModesAndRedirect()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("redirect");
    QTest::newRow("radio mode") << true << false;
    QTest::newRow("TCP mode, re-announcing") << false << true;
    QTest::newRow("TCP mode, not re-announcing") << false << false;
}

// An engine played by a bare server half, for faults rivaz does not make.
struct BareEngine : ConversationHandler {
    QList<ServerConversation *> opened_;
    Answer portList = Answer::Ack;
    Answer records = Answer::Ack; // the answer to record pokes on the monitor conversation
    bool acceptTopic(const QByteArray &) override { return true; }
    Answer poke(ServerConversation &c, const QByteArray &item, const QByteArray &) override
    {
        const bool record = c.topic() == engine::MonitorTopic && item == engine::InfoData;
        return record ? records : Answer::Ack;
    }
    Reply request(ServerConversation &, const QByteArray &) override
    {
        return {portList, QByteArray("1;P\0", 4)};
    }
    Answer startAdvise(ServerConversation &, const QByteArray &) override { return Answer::Ack; }
    void opened(ServerConversation &c) override { opened_ << &c; }
};

} // namespace

class TestEngineLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Heard times are shown in local time: make it UTC here.
        qputenv("TZ", "UTC");
        tzset();
    }

    void fullSetUp_data()
    {
        QTest::addColumn<int>("speed");
        QTest::newRow("SPEED 1: hot advise loops") << 1;
        QTest::newRow("SPEED 0: every item acknowledged") << 0;
    }
    void fullSetUp()
    {
        QFETCH(int, speed);
        EngineRig e;
        e.rig.settings.write(keys::Speed, QByteArray::number(speed));
        QVERIFY(e.startSim());
        QVERIFY(e.setUp());
        QVERIFY(e.link->monitorOpen());
        QVERIFY(e.link->dataOpen());
        QCOMPARE(e.link->portNames(),
                 (QByteArrayList{"144.800 MHz 1200 Bd", "438.300 MHz 9600 Bd"}));
        QCOMPARE(e.sim->myCalls(), QByteArrayList{"N0CALL-1"});
        QVERIFY(e.boxes.messages.isEmpty());
        QVERIFY(e.rig.ctl.linkUsable());
        QCOMPARE(e.sim->conversationCount(), 2);

        // Node text arrives as data records, every one in its order.
        QByteArray expected;
        for (int i = 0; i < 50; ++i) {
            InboundRecord r;
            r.kind = 'D';
            r.source = "CLUSTER";
            r.text = "line " + QByteArray::number(i) + '\r';
            expected += r.text;
            e.sim->sendRaw(engine::InfoData, r.encode());
        }
        QVERIFY(spinUntil([&] { return e.terminal.all() == expected; }));
    }

    void aRefusedStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArrayList>("shown");
        QTest::addColumn<bool>("monitorOpen");
        QTest::addColumn<bool>("dataOpen");
        // A step on a conversation that could not be opened fails too, with its own box.
        QTest::newRow("3 monitor conversation") << 3 << SixBoxes.mid(0, 2) << false << true;
        QTest::newRow("4 registration") << 4 << SixBoxes.mid(1, 1) << true << true;
        QTest::newRow("5 AX25 conversation") << 5 << SixBoxes.mid(2, 4) << true << false;
        QTest::newRow("6 INFODATA advise loop") << 6 << SixBoxes.mid(3, 1) << true << true;
        QTest::newRow("7 MyCall") << 7 << SixBoxes.mid(4, 1) << true << true;
        QTest::newRow("8 STATUSDATA advise loop") << 8 << SixBoxes.mid(5, 1) << true << true;
    }
    void aRefusedStep()
    {
        QFETCH(int, step);
        QFETCH(QByteArrayList, shown);
        QFETCH(bool, monitorOpen);
        QFETCH(bool, dataOpen);
        EngineRig e;
        SimulatedEngine::Options options;
        options.server.refuseStep = step;
        QVERIFY(e.startSim(options));
        QVERIFY(e.setUp());
        QCOMPARE(e.boxes.messages, shown);
        QCOMPARE(e.boxes.icons, QList<Notifier::Icon>(shown.size(), Notifier::Icon::Stop));
        QCOMPARE(e.rig.ctl.statusText(), QByteArray(texts::NoRadioPorts));
        QVERIFY(!e.rig.ctl.linkUsable());
        QCOMPARE(e.link->monitorOpen(), monitorOpen);
        QCOMPARE(e.link->dataOpen(), dataOpen);
        // The port list comes whenever the monitor conversation is open.
        QCOMPARE(e.link->portNames().size(), monitorOpen ? 2 : 0);
        // The state machine stays still for the rest of the run.
        e.rig.tickUntil(400);
        QCOMPARE(e.rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(e.sim->records().size(), 0);
    }

    void aRefusedPortList()
    {
        EngineRig e;
        SimulatedEngine::Options options;
        options.server.refuseStep = 9;
        QVERIFY(e.startSim(options));
        QVERIFY(e.setUp());
        QCOMPARE(e.boxes.messages, QByteArrayList{"Error 16393"});
        QCOMPARE(e.boxes.icons, QList<Notifier::Icon>{Notifier::Icon::None});
        QVERIFY(e.link->portNames().isEmpty());
        QVERIFY(e.rig.ctl.linkUsable()); // no ports, but the cluster link still works
    }

    void noEngine_data() { bothLinkModesAndRedirect(); }
    void noEngine()
    {
        QFETCH(bool, radio);
        QFETCH(bool, redirect);
        EngineRig e(radio);
        e.rig.settings.write(keys::Redirect, redirect ? "1" : "0");
        QVERIFY(e.setUp());
        QVERIFY(e.link->portNames().isEmpty());
        if (radio) {
            QCOMPARE(e.boxes.messages, SixBoxes);
            QCOMPARE(e.rig.ctl.statusText(), QByteArray(texts::NoRadioPorts));
            QVERIFY(!e.rig.ctl.linkUsable());
            QVERIFY(e.terminal.chunks.isEmpty());
            return;
        }
        // TCP mode does not depend on the engine: no box, the state machine runs, and the
        // terminal says once what is missing when spots were to be re-announced.
        QVERIFY(e.boxes.messages.isEmpty());
        QVERIFY(e.rig.ctl.linkUsable());
        QCOMPARE(e.terminal.chunks,
                 redirect ? QByteArrayList{texts::EngineUnreachable} : QByteArrayList{});
        QVERIFY(e.rig.ctl.statusText() != QByteArray(texts::NoRadioPorts));
        e.rig.tickUntil(36);
        QCOMPARE(e.rig.link.connects, 1);
    }

    // Radio mode, the engine started after the client: the six boxes once, then the attempt that
    // is due sets the conversations up again, quietly, and the connection goes ahead.
    void anEngineStartedAfterTheClient()
    {
        EngineRig e;
        QVERIFY(e.setUp());
        QCOMPARE(e.boxes.messages, SixBoxes);
        QCOMPARE(
            e.boxes.messages.first(),
            QByteArray("Can't start Monitor Conversation.\n"
                       "Try Running First Packet Engine (rivaz).\nProgram Enters Idle Mode !"));
        QCOMPARE(e.rig.terminal.all().count(" - next attempt at "), 0);
        // Still no engine at the first attempt: told in the terminal, no box.
        e.rig.tickAt(31);
        QVERIFY(spinUntil([&] { return e.rig.terminal.all().count(" - next attempt at ") == 1; }));
        QVERIFY(!e.rig.ctl.linkUsable());
        QVERIFY(e.link->setUpFinished());
        QCOMPARE(e.boxes.messages, SixBoxes);

        QVERIFY(e.startSim());
        e.rig.tickAt(152);
        QVERIFY(spinUntil([&] { return e.rig.ctl.linkUsable(); }));
        QVERIFY(e.link->monitorOpen() && e.link->dataOpen());
        QCOMPARE(e.link->portNames().size(), 2);
        QCOMPARE(e.sim->myCalls(), QByteArrayList{"N0CALL-1"});
        e.rig.tickAt(155);
        e.rig.tickAt(158);
        QVERIFY(spinUntil([&] { return e.sim->records().size() == 1; }));
        QCOMPARE(e.sim->records().first(), control("CLUSTER", 'C'));
        QCOMPARE(e.boxes.messages, SixBoxes);
    }

    void portListReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArrayList>("names");
        QTest::newRow("two ports")
            << QByteArray("2;VHF 1200;UHF 9600\0", 20) << QByteArrayList{"VHF 1200", "UHF 9600"};
        QTest::newRow("count 0 only") << QByteArray("0") << QByteArrayList{};
        QTest::newRow("five claimed, three named")
            << QByteArray("5;A;B;C") << QByteArrayList{"A", "B", "C", "", ""};
        QTest::newRow("more names than claimed") << QByteArray("1;A;B") << QByteArrayList{"A"};
        QTest::newRow("empty fields are skipped")
            << QByteArray(";2;;A;;B") << QByteArrayList{"A", "B"};
        QTest::newRow("long name cut to 79")
            << "1;" + QByteArray(120, 'n') << QByteArrayList{QByteArray(79, 'n')};
        QTest::newRow("count beyond the table's 20")
            << QByteArray("99;A") << (QByteArrayList{"A"} + QByteArrayList(19, QByteArray()));
        QTest::newRow("negative count") << QByteArray("-3;A") << QByteArrayList{};
        QTest::newRow("no number") << QByteArray("ports;A") << QByteArrayList{};
        QTest::newRow("NUL ends the text") << QByteArray("2;A\0;B", 6) << QByteArrayList{"A", ""};
        QTest::newRow("only the first 3010 bytes count")
            << "2;" + QByteArray(3007, 'x') + ";B" << QByteArrayList{QByteArray(79, 'x'), ""};
        QTest::newRow("empty reply") << QByteArray("") << QByteArrayList{};
    }
    void portListReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArrayList, names);
        EngineRig e;
        SimulatedEngine::Options options;
        options.server.portsReply = reply.isNull() ? QByteArray("") : reply;
        QVERIFY(e.startSim(options));
        QVERIFY(e.setUp());
        QCOMPARE(e.link->portNames(), names);
        QVERIFY(e.boxes.messages.isEmpty());
    }

    void recordsKeepTheirOrderAndAreTriedThreeTimes()
    {
        EngineRig e;
        SimulatedEngine::Options options;
        options.server.silentPokes =
            4; // the first record never gets an answer, the second once not
        QVERIFY(e.startSim(options));
        QVERIFY(e.setUp(300));
        const QByteArray first = control("CLUSTER", 'C');
        e.link->connectRequest();
        e.link->send({}, "SH/DX\r", 'D');
        e.link->send("BEACON", "hello", 'M');
        QCOMPARE(e.link->queuedRecords(), std::size_t(3)); // nothing waited for the engine
        const QByteArray second = QByteArray("D\0", 2) + call10("N0CALL-1") + call10("CLUSTER") +
                                  QByteArray("\x06\0", 2) + "SH/DX\r" + '\0';
        const QByteArray third = QByteArray("M\0", 2) + call10("N0CALL-1") + call10("BEACON") +
                                 QByteArray("\x05\0", 2) + "hello" + '\0';
        QVERIFY(spinUntil([&] { return e.sim->records().size() == 6; }));
        QCOMPARE(e.sim->records(), (QByteArrayList{first, first, first, second, second, third}));
        QVERIFY(spinUntil([&] { return e.link->queuedRecords() == std::size_t(0); }));
    }

    void adviseRecordsOnTheTerminal()
    {
        EngineRig e;
        QVERIFY(e.startSim());
        QVERIFY(e.setUp());
        e.sim->sendHeard("G4ABC-7", 0, 1'700'000'000, 0);
        QVERIFY(spinUntil([&] { return e.terminal.chunks.size() == 1; }));
        QCOMPARE(
            e.terminal.chunks.last(),
            QByteArray("Port1>  G4ABC-7 Thu Jan  1 00:00:00 1970  Tue Nov 14 22:13:20 2023\r"));
        InboundRecord hidden;
        hidden.kind = 'H';
        hidden.call = " blank";
        e.sim->sendRaw(engine::StatusData, hidden.encode());
        for (const char ignored : {'I', 'M', 'S', 'T', 'U'})
            e.sim->sendUnknownRecord(ignored);
        e.sim->sendUnknownRecord('Q');
        QVERIFY(spinUntil([&] { return e.terminal.chunks.size() == 2; }));
        QCOMPARE(e.terminal.chunks.last(), QByteArray(texts::ErrorReceived));
    }

    void aStationConnectsToUs_data() { bothLinkModes(); }
    void aStationConnectsToUs()
    {
        QFETCH(bool, radio);
        EngineRig e(radio);
        QTcpServer node;
        QVERIFY(e.startInItsMode(node));
        const qsizetype before = e.sim->records().size();
        // No fifth word: nobody to answer, and certainly not our own cluster link.
        InboundRecord noCall;
        noCall.kind = 'C';
        noCall.text = "*** CONNECTED To Port1 \r";
        e.sim->sendRaw(engine::StatusData, noCall.encode());
        e.sim->sendIncomingConnect("XX1XX");
        const QByteArray refusal = QByteArray("D\0", 2) + call10("N0CALL-1") + call10("XX1XX") +
                                   QByteArray("\x15\0", 2) + texts::NoTerminalService + '\0';
        QVERIFY(spinUntil([&] { return e.sim->records().size() == before + 2; }));
        QCOMPARE(e.sim->records().mid(before), (QByteArrayList{refusal, control("XX1XX", 'D')}));
        QVERIFY(e.terminal.all().contains("*** CONNECTED To Station XX1XX"));
        // The engine reports the stranger's disconnection: our own link stays as it was.
        QVERIFY(spinUntil(
            [&] { return e.terminal.all().contains("*** DISCONNECTED From Station XX1XX"); }));
        QCOMPARE(e.rig.ctl.connState(), radio ? int(conn::Active) : int(conn::Idle));
        QCOMPARE(e.rig.ctl.connSubState(), radio ? int(conn::Online) : int(conn::Initial));
        QVERIFY(e.rig.link.sent.isEmpty());
        QVERIFY(e.rig.link.disconnects.isEmpty());
        if (radio)
            QCOMPARE(e.rig.bar.indicators.last(), 0);
    }

    void theEngineQuits_data() { bothLinkModesAndRedirect(); }
    void theEngineQuits()
    {
        QFETCH(bool, radio);
        QFETCH(bool, redirect);
        EngineRig e(radio);
        e.rig.settings.write(keys::Redirect, redirect ? "1" : "0");
        QTcpServer node;
        QVERIFY(e.startInItsMode(node));
        e.sim.reset();
        QVERIFY(spinUntil([&] { return !e.link->monitorOpen() && !e.link->dataOpen(); }));
        QTest::qWait(50);
        e.link->send({}, "SH/DX\r", 'D');
        QCOMPARE(e.link->queuedRecords(), std::size_t(0));
        if (!radio) {
            QVERIFY(e.boxes.messages.isEmpty());
            QVERIFY(e.rig.ctl.linkUsable());
            QCOMPARE(e.terminal.all().count(texts::EngineGone), redirect ? 1 : 0);
            return;
        }
        // Both conversations ended: one box says so.
        QCOMPARE(e.boxes.messages, QByteArrayList{texts::DisconnectedFromEngine});
        QCOMPARE(e.boxes.icons, QList<Notifier::Icon>{Notifier::Icon::Information});
        QCOMPARE(e.rig.ctl.statusText(), QByteArray(texts::NoServerConnection));
        QVERIFY(!e.rig.ctl.linkUsable());
        // The cluster link went with it: commands say "not connected", and no attempt follows.
        QCOMPARE(e.rig.ctl.connState(), int(conn::Idle));
        QVERIFY(!e.rig.ctl.isConnected());
        QCOMPARE(e.rig.bar.indicators.last(), 1);
        e.rig.tickUntil(400);
        QCOMPARE(e.rig.ctl.connState(), int(conn::Idle));
        QCOMPARE(e.rig.ctl.statusText(), QByteArray(texts::NoServerConnection));
    }

    void oneConversationEnds_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("the monitor conversation") << 0;
        QTest::newRow("the AX25 conversation") << 1;
    }
    void oneConversationEnds()
    {
        QFETCH(int, which);
        EngineRig e;
        BareEngine engine;
        ConversationServer server(engine::Service, engine);
        QVERIFY(server.listen());
        QVERIFY(e.setUp());
        QCOMPARE(engine.opened_.size(), 2);
        engine.opened_.at(which)->close();
        QVERIFY(spinUntil([&] { return e.boxes.messages.size() == 1; }));
        QCOMPARE(e.link->monitorOpen(), which != 0);
        QCOMPARE(e.link->dataOpen(), which != 1);
        QCOMPARE(e.rig.ctl.statusText(), QByteArray(texts::NoServerConnection));
        QVERIFY(!e.rig.ctl.linkUsable());
    }

    void aPortListThatNeverComes()
    {
        EngineRig e;
        BareEngine engine;
        engine.portList = ConversationHandler::Answer::Silent;
        ConversationServer server(engine::Service, engine);
        QVERIFY(server.listen());
        QVERIFY(e.setUp(300)); // the port list waits twice as long as a step: 600 ms
        QCOMPARE(e.boxes.messages, QByteArrayList{"Error 16386"}); // the data time-out
        QVERIFY(e.link->portNames().isEmpty());
        QVERIFY(e.rig.ctl.linkUsable());
    }

    // A status record without text (length 0, negative, or blanks only) says nothing: an
    // attempt waiting for its link stays waiting, nothing is shown.
    void anEmptyLinkStatusChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("length 0") << QByteArray("\0C\0\0", 4);
        QTest::newRow("negative length") << QByteArray("\0C\xff\xff*** DISC\0", 13);
        QTest::newRow("a CR alone") << QByteArray("\0C\x01\0\r\0", 6);
    }
    void anEmptyLinkStatusChangesNothing()
    {
        QFETCH(QByteArray, record);
        EngineRig e;
        BareEngine engine;
        ConversationServer server(engine::Service, engine);
        QVERIFY(server.listen());
        QVERIFY(e.setUp());
        e.rig.bringUpTo(conn::Connecting);
        QCOMPARE(e.rig.ctl.connSubState(), int(conn::Connecting));
        engine.opened_.at(1)->advise(engine::StatusData, record);
        // A heard record after it: once that is shown, the empty one has been handled.
        InboundRecord heard;
        heard.kind = 'H';
        heard.call = "G4ABC";
        engine.opened_.at(1)->advise(engine::StatusData, heard.encode());
        QVERIFY(spinUntil([&] { return e.terminal.all().contains("G4ABC"); }));
        QCOMPARE(e.terminal.chunks.size(), 1);
        QCOMPARE(e.rig.ctl.connSubState(), int(conn::Connecting));
        QCOMPARE(e.rig.bar.indicators.last(), 1);
    }

    // A connect request that no try gets through is a failed attempt, not an endless wait: the
    // status says so and the next attempt follows 120 s later.
    void aConnectRequestThatNeverArrives()
    {
        EngineRig e;
        BareEngine engine;
        engine.records = ConversationHandler::Answer::Silent;
        ConversationServer server(engine::Service, engine);
        QVERIFY(server.listen());
        QVERIFY(e.setUp(100));
        e.rig.bringUpTo(conn::Connecting);
        QVERIFY(spinUntil([&] { return e.rig.ctl.connState() == conn::Idle; }));
        QCOMPARE(e.rig.ctl.statusText(), QByteArray(texts::FailedTryLater));
        QCOMPARE(e.rig.ctl.connDue(), e.rig.clock.t + conn::RetryDelay);
        QVERIFY(e.rig.terminal.all().contains(" - next attempt at "));
        QCOMPARE(e.link->queuedRecords(), std::size_t(0));
        // A record refused outright is retried too, and fails the attempt the same way.
        engine.records = ConversationHandler::Answer::Nack;
        e.rig.tickAt(34 + conn::RetryDelay + 1);
        e.rig.tickAt(34 + conn::RetryDelay + 4);
        QCOMPARE(e.rig.ctl.connSubState(), int(conn::Connecting));
        QVERIFY(spinUntil([&] { return e.rig.ctl.connState() == conn::Idle; }));
        QVERIFY(e.boxes.messages.isEmpty());
    }

    // A slow but live engine answers each record after the link has given up waiting: the link
    // tries again, the engine knows the try again and drops it, and the late answer of the first
    // try counts. The node gets the password once, not three times.
    void aSlowEngineGetsEveryRecordOnce()
    {
        EngineRig e;
        SimulatedEngine::Options options;
        options.server.slowAnswersMs = 450;
        QVERIFY(e.startSim(options));
        QByteArrayList notes;
        QObject::connect(&e.sim->server(), &EngineServer::note,
                         [&](const QByteArray &line) { notes << line; });
        QVERIFY(e.setUp(300));
        TraceCapture trace;
        e.link->send({}, "secret\r", 'D');
        e.link->send({}, "SH/DX\r", 'D');
        QVERIFY(spinUntil([&] { return e.link->queuedRecords() == 0; }));
        const QByteArray password = QByteArray("D\0", 2) + call10("N0CALL-1") + call10("CLUSTER") +
                                    QByteArray("\x07\0", 2) + "secret\r" + '\0';
        const QByteArray command = QByteArray("D\0", 2) + call10("N0CALL-1") + call10("CLUSTER") +
                                   QByteArray("\x06\0", 2) + "SH/DX\r" + '\0';
        QCOMPARE(e.sim->records(), (QByteArrayList{password, command}));
        QCOMPARE(notes.count("a record tried again on INFODATA was here already: not carried out "
                             "twice"),
                 2);
        QCOMPARE(TraceCapture::starting("engine record arrived after all").size(), 2);
    }

    // An engine that sends records of unknown kinds: the terminal says so once, the trace counts.
    void recordsOfUnknownKindsAreToldOnce()
    {
        EngineRig e;
        QVERIFY(e.startSim());
        QVERIFY(e.setUp());
        TraceCapture trace;
        for (int i = 0; i < 1000; ++i)
            e.sim->sendUnknownRecord(i % 2 ? 'Q' : 'Z');
        e.sim->sendHeard("G4ABC", 0, 0);
        QVERIFY(spinUntil([&] { return e.terminal.all().contains("G4ABC"); }));
        QCOMPARE(e.terminal.chunks.size(), 2);
        QCOMPARE(e.terminal.chunks.first(), QByteArray("ERROR RECEIVED\r"));
        QCOMPARE(TraceCapture::starting("engine records of unknown kinds: ").size(), 4);
        QCOMPARE(TraceCapture::starting("engine records of unknown kinds: ").last(),
                 "engine records of unknown kinds: 1000 so far on this conversation, the last of "
                 "kind \"Q\"");
    }

    // The engine is there but cannot be talked to: the boxes say why instead of asking the
    // operator to start it.
    void anEngineOfAnotherVersion()
    {
        EngineRig e;
        SimulatedEngine::Options options;
        options.server.wireVersions = 1u << 3;
        QVERIFY(e.startSim(options));
        QVERIFY(e.setUp());
        QCOMPARE(e.boxes.messages.size(), 6);
        QCOMPARE(e.boxes.messages.first(),
                 QByteArray("Can't start Monitor Conversation.\nThe packet engine speaks another "
                            "version of the conversation layer.\nProgram Enters Idle Mode !"));
        for (const QByteArray &box : e.boxes.messages) {
            QVERIFY(box.contains("another version of the conversation layer"));
            QVERIFY(!box.contains("Try Running"));
        }
        QVERIFY(!e.rig.ctl.linkUsable());
    }

    void aSocketPathTooLong()
    {
        EngineRig e;
        QString deep = e.runtime.dir.path();
        while (deep.size() < 120)
            deep += QStringLiteral("/deeper");
        QVERIFY(QDir().mkpath(deep));
        QFile::setPermissions(deep, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
        QVERIFY(e.setUp());
        QCOMPARE(e.boxes.messages.size(), 6);
        QVERIFY2(e.boxes.messages.first().startsWith(
                     "Can't start Monitor Conversation.\nThe packet engine cannot be reached: the "
                     "socket path "),
                 e.boxes.messages.first().constData());
        QVERIFY(e.boxes.messages.first().contains("set XDG_RUNTIME_DIR to a shorter directory."));
    }

    void anEngineThatBreaksTheFormat()
    {
        EngineRig e;
        BareEngine engine;
        ConversationServer server(engine::Service, engine);
        QVERIFY(server.listen());
        QVERIFY(e.setUp());
        engine.opened_.at(1)->writeRaw(QByteArray("\x7f\xff\xff\xff", 4));
        QVERIFY(spinUntil([&] { return e.boxes.messages.size() == 2; }));
        QCOMPARE(e.boxes.messages,
                 (QByteArrayList{texts::CriticalEngineError, texts::DisconnectedFromEngine}));
        QVERIFY(!e.link->dataOpen());
        QVERIFY(e.link->monitorOpen());
    }
};

QTEST_GUILESS_MAIN(TestEngineLink)
#include "tst_enginelink.moc"
