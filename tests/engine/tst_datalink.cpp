// The AX.25 connected-mode data link, driven through two stations on a simulated channel with a
// clock the test moves: set-up and refusal, data both ways, the window, recovery from a lost I
// frame (REJ) and a lost acknowledgement (T1 poll), RETRYOUT after N2 tries, disconnection from
// either side, a busy peer, the modulo-128 caller, and 10,000 lines through a channel that loses a
// fifth of the frames.
#include "simair.h"

#include <QTest>

using Type = Ax25Frame::Type;
using Event = DataLink::Event;
using State = DataLink::State;

namespace {

constexpr qint64 Minute = 60'000;

QByteArray lines(int count, const char *prefix)
{
    QByteArray all;
    for (int i = 0; i < count; ++i)
        all += prefix + QByteArray::number(i).rightJustified(5, '0') + '\r';
    return all;
}

// Two stations, the caller A (N0CALL-1) and the called B (DEMO-1), 50 ms per frame.
struct Pair {
    explicit Pair(const DataLink::Params &params = {})
        : a(air.add("N0CALL-1", params)), b(air.add("DEMO-1", params))
    {
    }
    SimAir air;
    SimStation &a;
    SimStation &b;

    void connect()
    {
        a.station.connect(a.call, b.call, {}, air.now);
        air.run(1000);
    }
    DataLink &linkA() { return *a.station.link(a.call, b.call); }
    DataLink &linkB() { return *b.station.link(b.call, a.call); }
    int framesFrom(const SimStation &s, Type type, qsizetype since = 0) const
    {
        int n = 0;
        for (qsizetype i = since; i < s.sent.size(); ++i)
            n += s.sent.at(i).type == type;
        return n;
    }
};

} // namespace

class TestDataLink : public QObject
{
    Q_OBJECT
private slots:
    void connects();
    void refusedWithDm();
    void connectWithoutAnswerRetriesOut();
    void dataBothWays();
    void windowFull_data();
    void windowFull();
    void lostIFrameRecoveredByReject();
    void lostAcknowledgementRecoveredByPoll();
    void peerGoneRetriesOutAfterN2Polls();
    void disconnects_data();
    void disconnects();
    void disconnectWaitsForQueuedData();
    void busyPeer();
    void ownBusyAsksPeerToWait();
    void idleLinkIsChecked();
    void frameRejectResetsTheLink();
    void aPeerThatCallsAgainStartsANewConnection();
    void unknownControlFieldIsRejected();
    void modulo128CallerIsToldToUseModulo8();
    void frameToNobodyIsAnsweredWithDm();
    void roundTripEstimateFollowsTheChannel();
    void tenThousandLinesAtTwentyPercentLoss();
};

void TestDataLink::connects()
{
    Pair p;
    p.connect();
    QCOMPARE(p.a.sent.first().type, Type::SABM);
    QVERIFY(p.a.sent.first().command && p.a.sent.first().pf);
    QCOMPARE(p.b.sent.first().type, Type::UA);
    QVERIFY(!p.b.sent.first().command && p.b.sent.first().pf);
    QCOMPARE(p.a.events, QList<Event>{Event::Connected});
    QCOMPARE(p.b.events, QList<Event>{Event::Accepted});
    QCOMPARE(p.linkA().state(), State::Connected);
    QCOMPARE(p.linkB().state(), State::Connected);
    // Only T3 runs on an idle link.
    QCOMPARE(*p.linkA().nextDeadline(), p.air.now - 900 + DataLink::Params{}.idleCheckMs);
}

void TestDataLink::refusedWithDm()
{
    Pair p;
    p.b.accepts = false;
    p.connect();
    QCOMPARE(p.b.sent.first().type, Type::DM);
    QVERIFY(p.b.sent.first().pf);
    QCOMPARE(p.a.events, QList<Event>{Event::Refused});
    QVERIFY(p.a.station.links().isEmpty());
    QVERIFY(!p.a.station.nextDeadline());
}

// No answer: the SABM goes N2 times, T1 backing off between tries, then RETRYOUT.
void TestDataLink::connectWithoutAnswerRetriesOut()
{
    DataLink::Params params;
    params.retries = 4;
    Pair p(params);
    p.air.lose = [](int from, const Ax25Frame &) { return from == 0; };
    p.a.station.connect(p.a.call, p.b.call, {}, 0);
    QList<qint64> times{0};
    while (p.a.events.isEmpty() && p.air.now < 10 * Minute) {
        const qsizetype before = p.a.sent.size();
        p.air.runUntil([&] { return p.a.sent.size() > before || !p.a.events.isEmpty(); },
                       10 * Minute);
        if (p.a.sent.size() > before)
            times << p.air.now;
    }
    QCOMPARE(p.a.events, QList<Event>{Event::RetryOut});
    QCOMPARE(p.a.sentOf(Type::SABM), 4);
    QCOMPARE(times.size(), 4);
    for (int i = 2; i < times.size(); ++i)
        QVERIFY2(times[i] - times[i - 1] > times[i - 1] - times[i - 2], "T1 backs off");
    QVERIFY(p.a.station.links().isEmpty());
}

void TestDataLink::dataBothWays()
{
    Pair p;
    p.connect();
    const QByteArray toB = lines(40, "a to b ");
    const QByteArray toA = lines(30, "b to a ");
    p.a.station.send(p.a.call, p.b.call, toB, p.air.now);
    p.b.station.send(p.b.call, p.a.call, toA, p.air.now);
    QVERIFY(p.air.runUntil([&] { return p.b.got == toB && p.a.got == toA; }, 5 * Minute));
    // Frames are cut to paclen, and nothing went twice.
    for (const Ax25Frame &f : p.a.sent) {
        if (f.type == Type::I)
            QVERIFY(f.info.size() <= 128);
    }
    QCOMPARE(p.framesFrom(p.a, Type::I), int((toB.size() + 127) / 128));
    p.air.run(1000);
    QCOMPARE(p.linkA().queuedBytes(), 0);
    QCOMPARE(p.linkB().queuedBytes(), 0);
    QCOMPARE(p.linkA().state(), State::Connected);
}

void TestDataLink::windowFull_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("k 4 (default)") << 4;
    QTest::newRow("k 1") << 1;
    QTest::newRow("k 7") << 7;
}

// With the peer's answers lost, exactly k I frames go out, then only polls.
void TestDataLink::windowFull()
{
    QFETCH(int, window);
    DataLink::Params params;
    params.window = window;
    Pair p(params);
    p.connect();
    p.air.lose = [](int from, const Ax25Frame &) { return from == 1; };
    const qsizetype before = p.a.sent.size();
    p.a.station.send(p.a.call, p.b.call, QByteArray(20 * 128, 'x'), p.air.now);
    p.air.run(30'000);
    QCOMPARE(p.framesFrom(p.a, Type::I, before), window);
    QVERIFY(p.framesFrom(p.a, Type::RR, before) >= 1); // the T1 poll
    QCOMPARE(p.b.got.size(), window * 128);
    // Answers flow again: the rest follows.
    p.air.lose = nullptr;
    QVERIFY(p.air.runUntil([&] { return p.b.got.size() == 20 * 128; }, 10 * Minute));
}

// I frame S1 is lost once: B rejects from 1 when S2 arrives, and A sends 1 onwards again.
void TestDataLink::lostIFrameRecoveredByReject()
{
    Pair p;
    p.connect();
    bool lostOnce = false;
    p.air.lose = [&](int from, const Ax25Frame &f) {
        if (from == 0 && f.type == Type::I && f.ns == 1 && !lostOnce)
            return lostOnce = true;
        return false;
    };
    const QByteArray data = lines(30, "rej ");
    const qsizetype before = p.b.sent.size();
    p.a.station.send(p.a.call, p.b.call, data, p.air.now);
    QVERIFY(p.air.runUntil([&] { return p.b.got == data; }, Minute));
    QCOMPARE(p.framesFrom(p.b, Type::REJ, before), 1);
    const Ax25Frame &rej = [&]() -> const Ax25Frame & {
        for (qsizetype i = before; i < p.b.sent.size(); ++i) {
            if (p.b.sent.at(i).type == Type::REJ)
                return p.b.sent.at(i);
        }
        return p.b.sent.first();
    }();
    QCOMPARE(rej.nr, quint8(1));
    // Recovered without waiting for T1: no poll was needed.
    QCOMPARE(p.framesFrom(p.a, Type::RR), 0);
    QCOMPARE(p.b.deliveries, int((data.size() + 127) / 128));
}

// B's acknowledgement is lost: A's T1 expires, A polls, B answers with its N(R) and A carries on
// without sending the acknowledged frames again.
void TestDataLink::lostAcknowledgementRecoveredByPoll()
{
    Pair p;
    p.connect();
    bool lostOnce = false;
    p.air.lose = [&](int from, const Ax25Frame &f) {
        if (from == 1 && f.type == Type::RR && !lostOnce)
            return lostOnce = true;
        return false;
    };
    const QByteArray data = lines(10, "ack "); // one frame of 100 bytes
    p.a.station.send(p.a.call, p.b.call, data, p.air.now);
    QVERIFY(p.air.runUntil([&] { return p.linkA().queuedBytes() == 0; }, Minute));
    QVERIFY(lostOnce);
    QCOMPARE(p.b.got, data);
    QCOMPARE(p.framesFrom(p.a, Type::I), 1);
    bool polled = false, answered = false;
    for (const Ax25Frame &f : p.a.sent)
        polled |= f.type == Type::RR && f.command && f.pf;
    for (const Ax25Frame &f : p.b.sent)
        answered |= f.type == Type::RR && !f.command && f.pf && f.nr == 1;
    QVERIFY(polled);
    QVERIFY(answered);
    QCOMPARE(p.linkA().state(), State::Connected);
}

// The peer vanishes with data outstanding: N2 polls, then RETRYOUT and a DM.
void TestDataLink::peerGoneRetriesOutAfterN2Polls()
{
    Pair p;
    p.connect();
    p.air.lose = [](int from, const Ax25Frame &) { return from == 1; };
    const qsizetype before = p.a.sent.size();
    p.a.station.send(p.a.call, p.b.call, "hello?\r", p.air.now);
    QVERIFY(p.air.runUntil([&] { return p.a.events.size() == 2; }, 60 * Minute));
    QCOMPARE(p.a.events.last(), Event::RetryOut);
    QCOMPARE(p.framesFrom(p.a, Type::RR, before), DataLink::Params{}.retries);
    QCOMPARE(p.a.sent.last().type, Type::DM);
    QVERIFY(p.a.station.links().isEmpty());
}

void TestDataLink::disconnects_data()
{
    QTest::addColumn<bool>("callerEnds");
    QTest::newRow("caller sends DISC") << true;
    QTest::newRow("called sends DISC") << false;
}

void TestDataLink::disconnects()
{
    QFETCH(bool, callerEnds);
    Pair p;
    p.connect();
    SimStation &ender = callerEnds ? p.a : p.b;
    SimStation &other = callerEnds ? p.b : p.a;
    ender.station.disconnect(ender.call, other.call, p.air.now);
    p.air.run(1000);
    QCOMPARE(ender.sent.last().type, Type::DISC);
    QCOMPARE(other.sent.last().type, Type::UA);
    QCOMPARE(ender.events.last(), Event::Disconnected);
    QCOMPARE(other.events.last(), Event::Disconnected);
    QVERIFY(p.a.station.links().isEmpty());
    QVERIFY(p.b.station.links().isEmpty());
    // Data after the end goes nowhere, and frames of the old link are answered with DM.
    QVERIFY(!other.station.send(other.call, ender.call, "late\r", p.air.now));
}

// A node that says goodbye and closes: its last words arrive before the DISC.
void TestDataLink::disconnectWaitsForQueuedData()
{
    Pair p;
    p.connect();
    const QByteArray bye = lines(12, "73 de DEMO ");
    p.b.station.send(p.b.call, p.a.call, bye, p.air.now);
    p.b.station.disconnect(p.b.call, p.a.call, p.air.now);
    QVERIFY(p.air.runUntil(
        [&] { return !p.a.events.isEmpty() && p.a.events.last() == Event::Disconnected; }, Minute));
    QCOMPARE(p.a.got, bye);
}

// B's receiver is full: it answers with RNR, A stops sending I frames and polls; when B is ready
// again everything arrives, once.
void TestDataLink::busyPeer()
{
    Pair p;
    p.connect();
    const QByteArray data = lines(60, "busy ");
    p.a.station.send(p.a.call, p.b.call, data, p.air.now);
    p.air.runUntil([&] { return p.b.got.size() >= 128; }, Minute);
    p.linkB().setOwnBusy(true);
    const qsizetype got = p.b.got.size();
    p.air.run(2000);
    const qsizetype iBefore = p.framesFrom(p.a, Type::I);
    p.air.run(Minute);
    QVERIFY(p.linkA().peerBusy());
    QCOMPARE(p.framesFrom(p.a, Type::I), iBefore); // nothing new while busy
    QVERIFY(p.b.got.size() <= got + 4 * 128);
    QVERIFY(p.framesFrom(p.b, Type::RNR) >= 2); // answers to A's polls
    QCOMPARE(p.linkA().state() == State::Connected || p.linkA().state() == State::TimerRecovery,
             true);
    p.linkB().setOwnBusy(false);
    QVERIFY(p.air.runUntil([&] { return p.b.got.size() >= data.size(); }, 10 * Minute));
    QCOMPARE(p.b.got, data);
}

// Our own receiver busy: the peer is told with RNR and its frames wait.
void TestDataLink::ownBusyAsksPeerToWait()
{
    Pair p;
    p.connect();
    p.linkA().setOwnBusy(true);
    QCOMPARE(p.a.sent.last().type, Type::RNR);
    p.air.run(500);
    p.b.station.send(p.b.call, p.a.call, "wait\r", p.air.now);
    p.air.run(20'000);
    QVERIFY(p.a.got.isEmpty());
    p.linkA().setOwnBusy(false);
    QVERIFY(p.air.runUntil([&] { return p.a.got == "wait\r"; }, 5 * Minute));
}

// T3: a quiet link is checked with a poll, which the peer answers, and the link stays.
void TestDataLink::idleLinkIsChecked()
{
    Pair p;
    p.connect();
    const qsizetype beforeA = p.a.sent.size();
    const qsizetype beforeB = p.b.sent.size();
    p.air.run(DataLink::Params{}.idleCheckMs + 1000);
    // B's T3 started first (at its UA), so B asks and A answers.
    QCOMPARE(p.b.sent.size(), beforeB + 1);
    QCOMPARE(p.a.sent.size(), beforeA + 1);
    const Ax25Frame &poll = p.b.sent.last();
    const Ax25Frame &answer = p.a.sent.last();
    QVERIFY(poll.type == Type::RR && poll.command && poll.pf);
    QVERIFY(answer.type == Type::RR && !answer.command && answer.pf);
    QCOMPARE(p.linkA().state(), State::Connected);
    QCOMPARE(p.linkB().state(), State::Connected);
    QCOMPARE(p.a.events, QList<Event>{Event::Connected});
}

// A frame reject from the peer: the link is set up again with SABM and data still arrives.
// The peer lost its side of the link (its engine was restarted) and calls again while ours is
// still up: that is a new connection, not the old one carried on. What was still queued for the
// old one is dropped, and the station hears the old link end and a new one begin (a gateway opens
// a new node session for it).
void TestDataLink::aPeerThatCallsAgainStartsANewConnection()
{
    Pair p;
    p.connect();
    p.air.lose = [](int from, const Ax25Frame &) { return from == 1; };
    p.b.station.send(p.b.call, p.a.call, lines(20, "old "), p.air.now);
    p.air.run(500);
    QVERIFY(p.linkB().queuedBytes() > 0);
    p.a.station.abortAll();
    p.air.lose = nullptr;
    p.a.station.connect(p.a.call, p.b.call, {}, p.air.now);
    p.air.run(1000);
    QCOMPARE(p.b.events, (QList<Event>{Event::Accepted, Event::Disconnected, Event::Accepted}));
    QCOMPARE(p.linkA().state(), State::Connected);
    QCOMPARE(p.linkB().state(), State::Connected);
    QCOMPARE(p.linkB().queuedBytes(), 0);
    p.b.station.send(p.b.call, p.a.call, "new\r", p.air.now);
    p.air.run(2000);
    QCOMPARE(p.a.got, QByteArray("new\r"));
}

void TestDataLink::frameRejectResetsTheLink()
{
    Pair p;
    p.connect();
    Ax25Frame frmr;
    frmr.destination = p.a.call;
    frmr.source = p.b.call;
    frmr.type = Type::FRMR;
    frmr.command = false;
    frmr.info = QByteArray::fromHex("270001");
    p.a.station.receive(frmr.encode(), p.air.now);
    QCOMPARE(p.a.sent.last().type, Type::SABM);
    QCOMPARE(p.a.events.last(), Event::Reset);
    p.a.station.send(p.a.call, p.b.call, "after reset\r", p.air.now);
    QVERIFY(p.air.runUntil([&] { return p.b.got == "after reset\r"; }, Minute));
    QCOMPARE(p.linkA().state(), State::Connected);
}

// A control field the link does not know is answered with FRMR (W set), as version 2.0 expects.
void TestDataLink::unknownControlFieldIsRejected()
{
    Pair p;
    p.connect();
    Ax25Frame odd;
    odd.destination = p.b.call;
    odd.source = p.a.call;
    odd.type = Type::Unknown;
    odd.control = 0x27;
    p.b.station.receive(odd.encode(), p.air.now);
    const Ax25Frame &frmr = p.b.sent.last();
    QCOMPARE(frmr.type, Type::FRMR);
    QVERIFY(!frmr.command);
    QCOMPARE(frmr.info.toHex(), QByteArray("270001"));
    QCOMPARE(p.linkB().state(), State::Connected);
}

// A modulo-128 station calls with SABME: DM with F, and its SABM that follows is answered.
void TestDataLink::modulo128CallerIsToldToUseModulo8()
{
    Pair p;
    Ax25Frame sabme;
    sabme.destination = p.b.call;
    sabme.source = p.a.call;
    sabme.type = Type::SABME;
    sabme.pf = true;
    p.b.station.receive(sabme.encode(), 0);
    QCOMPARE(p.b.sent.size(), 1);
    QCOMPARE(p.b.sent.last().type, Type::DM);
    QVERIFY(p.b.sent.last().pf && !p.b.sent.last().command);
    QVERIFY(p.b.station.links().isEmpty());
    Ax25Frame sabm = sabme;
    sabm.type = Type::SABM;
    p.b.station.receive(sabm.encode(), 0);
    QCOMPARE(p.b.sent.last().type, Type::UA);
    QCOMPARE(p.b.events, QList<Event>{Event::Accepted});
}

// Frames for a call of ours without a link: commands get DM (F as P), responses nothing; frames for
// others are only heard.
void TestDataLink::frameToNobodyIsAnsweredWithDm()
{
    Pair p;
    Ax25Frame f;
    f.destination = p.b.call;
    f.source = p.a.call;
    f.type = Type::I;
    f.pf = true;
    f.info = "stale";
    p.b.station.receive(f.encode(), 0);
    QCOMPARE(p.b.sent.size(), 1);
    QCOMPARE(p.b.sent.last().type, Type::DM);
    QVERIFY(p.b.sent.last().pf);
    f.type = Type::RR;
    f.info.clear();
    f.command = false;
    p.b.station.receive(f.encode(), 0);
    QCOMPARE(p.b.sent.size(), 1);
    f.destination = *Ax25Address::fromText("OTHER");
    f.type = Type::SABM;
    f.command = true;
    p.b.station.receive(f.encode(), 0);
    QCOMPARE(p.b.sent.size(), 1);
    QVERIFY(p.b.got.isEmpty());
    QVERIFY(p.b.bad.isEmpty());
    p.b.station.receive("garbag", 0);
    QCOMPARE(p.b.bad, QStringList{"frame of 6 bytes ends inside address 1"});
}

// The round-trip estimate follows the channel: short on a fast one, and on a 1200 bd channel
// long enough that T1 never expires while a window is still on the air (no poll, nothing sent
// twice).
void TestDataLink::roundTripEstimateFollowsTheChannel()
{
    const QByteArray data = lines(1000, "slow ");
    qint64 fastRoundTrip = 0;
    for (const int baud : {0, 1200}) {
        SimAir air(baud, 20);
        SimStation &a = air.add("N0CALL-1");
        SimStation &b = air.add("DEMO-1");
        a.station.connect(a.call, b.call, {}, 0);
        air.run(2000);
        DataLink &link = *a.station.link(a.call, b.call);
        a.station.send(a.call, b.call, data, air.now);
        QVERIFY(
            air.runUntil([&] { return b.got == data && link.queuedBytes() == 0; }, 60 * Minute));
        QCOMPARE(link.t1Ms(), std::clamp(2 * link.roundTripMs(), qint64(1000), qint64(30000)));
        if (baud == 0) {
            fastRoundTrip = link.roundTripMs();
            QVERIFY2(fastRoundTrip < 600, qPrintable(QString::number(fastRoundTrip)));
        } else {
            QVERIFY(link.roundTripMs() > 2 * fastRoundTrip);
            QCOMPARE(a.sentOf(Type::RR), 0);
            QCOMPARE(a.sentOf(Type::I), int((data.size() + 127) / 128));
        }
    }
}

// The proof of the link: 10,000 lines one way and 1,000 the other through a channel that loses a
// fifth of all frames, each direction delivered once and in order.
void TestDataLink::tenThousandLinesAtTwentyPercentLoss()
{
    Pair p;
    p.air.lossShare = 0.20;
    p.connect();
    QVERIFY(p.air.runUntil([&] { return p.a.station.link(p.a.call, p.b.call) && p.linkA().up(); },
                           10 * Minute));
    const QByteArray toB = lines(10'000, "line ");
    const QByteArray toA = lines(1'000, "back ");
    p.a.station.send(p.a.call, p.b.call, toB, p.air.now);
    p.b.station.send(p.b.call, p.a.call, toA, p.air.now);
    QVERIFY(
        p.air.runUntil([&] { return p.b.got.size() >= toB.size() && p.a.got.size() >= toA.size(); },
                       24 * 60 * Minute));
    QCOMPARE(p.b.got.size(), toB.size());
    QVERIFY(p.b.got == toB);
    QVERIFY(p.a.got == toA);
    QVERIFY(p.air.lost > p.air.carried / 5); // the loss really happened
    QVERIFY(p.a.events.count(Event::Connected) == 1);
    QVERIFY(!p.a.events.contains(Event::RetryOut));
    qInfo("%d frames carried, %d lost, %lld s of channel time; A sent %d I, %d RR, %d REJ; B sent "
          "%d I, %d RR, %d REJ",
          p.air.carried, p.air.lost, p.air.now / 1000, p.a.sentOf(Type::I), p.a.sentOf(Type::RR),
          p.a.sentOf(Type::REJ), p.b.sentOf(Type::I), p.b.sentOf(Type::RR), p.b.sentOf(Type::REJ));
}

QTEST_APPLESS_MAIN(TestDataLink)
#include "tst_datalink.moc"
