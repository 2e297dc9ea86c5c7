// The conversation layer: the wire format byte for byte (the header's example, every message type
// fed a byte at a time, broken frames), and the client against the server half on a local socket
// in a private runtime directory: opening, refusals, each transaction's answer and time-out,
// advise loops with and without acknowledgement, and either side ending the conversation.
#include "conversation.h"
#include "conversationserver.h"
#include "conversationwire.h"
#include "runtimedir.h"
#include "spin.h"

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Bounds only the waits for socket events; the polling macros return as soon as their condition
// holds, so passing tests never sit out this much.
constexpr int Generous = 5000; // ms; only waits for socket events
// One service name for both sides; the client finds the server by the socket name derived from it.
const QByteArray Service = "Test Engine Service";

// A ConversationHandler whose answers the tests set through its fields, and which records what the
// server handed it.
struct ScriptedHandler : ConversationHandler {
    QByteArrayList topics{"T"};
    // Every answer starts as Ack; each test changes only the field for the transaction it is
    // scripting.
    Answer pokeAnswer = Answer::Ack;
    Reply requestReply{Answer::Ack, "the data"};
    Answer adviseAnswer = Answer::Ack;
    // Returned for every item; aPokeTriedAgain sets 300 so that a first try with a 100 ms time-out
    // expires before the engine answers.
    int pokeDelayMs = 0;
    QList<QByteArrayList> pokes; // item, data
    QByteArrayList repeats;      // items of pokes tried again that were carried out already
    // Set by opened(), so a test reaches the server half of the newest conversation through it; it
    // points into the server and is only valid while that conversation lives.
    ServerConversation *last = nullptr;
    // Counts ended() calls, so a test can check that the server side saw the end exactly once.
    int ended_ = 0;

    void repeated(ServerConversation &, const QByteArray &item) override { repeats << item; }
    int answerDelayMs(ServerConversation &, const QByteArray &) override { return pokeDelayMs; }

    // A topic missing from the list is refused, which makes open() fail on the client
    // (openingAConversation uses "other topic").
    bool acceptTopic(const QByteArray &topic) override { return topics.contains(topic); }
    Answer poke(ServerConversation &, const QByteArray &item, const QByteArray &data) override
    {
        pokes << QByteArrayList{item, data};
        return pokeAnswer;
    }
    Reply request(ServerConversation &, const QByteArray &) override { return requestReply; }
    Answer startAdvise(ServerConversation &, const QByteArray &) override { return adviseAnswer; }
    void opened(ServerConversation &c) override { last = &c; }
    void ended(ServerConversation &) override { ++ended_; }
};

// Collects one transaction's outcome.
struct Result {
    // Empty until the done callback runs; tests poll has_value() while the event loop delivers it.
    std::optional<Conversation::Outcome> outcome;
    Conversation::Done done()
    {
        // The callback captures this, so the Result has to outlive the transaction; each test
        // keeps its Results on the stack for the whole test.
        return [this](const Conversation::Outcome &o) { outcome = o; };
    }
};

// A client with a conversation opened on topic "T" of a scripted engine.
struct OpenPair {
    // Declared first, so it is built before the server and the client and, in reverse order,
    // destroyed after them.
    PrivateRuntimeDir runtime;
    ScriptedHandler handler;
    // Held by pointer, so theEngineEndsTheConversation can destroy the server in the middle of a
    // test with reset().
    std::unique_ptr<ConversationServer> server =
        std::make_unique<ConversationServer>(Service, handler);
    Conversation client;
    // Counts Conversation::ended; protocolError is counted separately below, so a test can tell a
    // clean ending from a broken stream.
    QSignalSpy ended{&client, &Conversation::ended};
    QSignalSpy broken{&client, &Conversation::protocolError};

    // Returns false if the server cannot listen, if no outcome arrives within Generous, or if the
    // open is refused.
    bool open()
    {
        Result opened;
        if (!server->listen())
            return false;
        client.open(Service, "T", Generous, opened.done());
        // qWaitFor runs the event loop, and only the loop delivers the outcome, because open()
        // never reports it from inside the call.
        return QTest::qWaitFor([&] { return opened.outcome.has_value(); }, Generous) &&
               opened.outcome->ok;
    }
};

// Removes the spaces, then decodes, so expected frames can be written as spaced hex.
QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// Every field gets a value unlike its default, so any field that should survive the round trip and
// doesn't makes the comparison fail; onlyItsFields then clears the fields that this type does not
// carry.
wire::Message message(wire::Type type)
{
    wire::Message m;
    m.type = type;
    m.id = 0x01020304;
    m.service = "Svc";
    m.topic = "Top";
    m.item = "ITEM";
    m.format = 1;
    m.flags = wire::AckEachItem;
    m.reason = wire::Reason::Busy;
    m.data = QByteArray("d\0a\xfft", 5);
    m.versions = 0x80000006;
    m.first = 0xfedcba98;
    return m;
}

// The message as it reads back: only the fields of its type survive.
wire::Message onlyItsFields(const wire::Message &m)
{
    // Starts from defaults, because fields that a type does not encode come back from the reader
    // at their defaults.
    wire::Message out;
    out.type = m.type;
    out.id = m.id;
    switch (m.type) {
    case wire::Type::Hello:
        out.version = m.version;
        out.service = m.service;
        out.topic = m.topic;
        break;
    case wire::Type::Poke:
    case wire::Type::PokeAgain:
    case wire::Type::Data:
        // Data carries no item, and only PokeAgain carries first; the other types that carry data
        // leave it at zero.
        out.item = m.type == wire::Type::Data ? QByteArray() : m.item;
        out.first = m.type == wire::Type::PokeAgain ? m.first : 0;
        out.format = m.format;
        out.data = m.data;
        break;
    case wire::Type::Request:
        out.item = m.item;
        out.format = m.format;
        break;
    case wire::Type::AdviseStart:
        out.item = m.item;
        out.format = m.format;
        out.flags = m.flags;
        break;
    case wire::Type::AdviseStop:
        out.item = m.item;
        break;
    case wire::Type::Nack:
        out.reason = m.reason;
        break;
    case wire::Type::Advise:
        out.item = m.item;
        out.format = m.format;
        out.flags = m.flags;
        out.data = m.data;
        break;
    case wire::Type::Welcome:
        out.version = m.version;
        out.versions = m.versions;
        out.reason = m.reason;
        break;
    // Ack and AdviseAck carry only the type and the id.
    default:
        break;
    }
    return out;
}

} // namespace

// First the wire format alone through encode and FrameReader, then a client and a
// ConversationServer over a real local socket; those tests wait with QTRY or qWaitFor, because
// every outcome arrives through the event loop.
class TestConversation : public QObject
{
    Q_OBJECT

private slots:
    // The expected byte strings are fixed; encode has to reproduce them byte for byte.
    void theExampleOfTheWireHeader()
    {
        wire::Message hello;
        hello.type = wire::Type::Hello;
        hello.version = 2;
        hello.service = "S";
        hello.topic = "T";
        // Both sides go through toHex(' '), so a mismatch prints as readable spaced hex rather
        // than raw bytes.
        QCOMPARE(wire::encode(hello).toHex(' '),
                 hex("00 00 00 0a 01 00 00 00 00 02 01 53 01 54").toHex(' '));
        wire::Message welcome;
        welcome.type = wire::Type::Welcome;
        welcome.version = 2;
        welcome.versions = wire::SpokenVersions;
        welcome.reason = wire::Reason::None;
        QCOMPARE(wire::encode(welcome).toHex(' '),
                 hex("00 00 00 0b 14 00 00 00 00 02 00 00 00 06 00").toHex(' '));
        wire::Message poke;
        poke.type = wire::Type::Poke;
        poke.id = 7;
        poke.item = "INFODATA";
        poke.format = wire::TextFormat;
        poke.data = QByteArray("G0AAA\0", 6);
        QCOMPARE(wire::encode(poke).toHex(' '),
                 hex("00 00 00 1a 02 00 00 00 07 08 49 4e 46 4f 44 41 54 41 00 01"
                     "00 00 00 06 47 30 41 41 41 00")
                     .toHex(' '));
        // Starts as a copy of the poke, so only type, id and first differ between the two expected
        // encodings.
        wire::Message again = poke;
        again.type = wire::Type::PokeAgain;
        again.id = 8;
        again.first = 7;
        QCOMPARE(wire::encode(again).toHex(' '),
                 hex("00 00 00 1e 07 00 00 00 08 00 00 00 07 08 49 4e 46 4f 44 41 54 41 00 01"
                     "00 00 00 06 47 30 41 41 41 00")
                     .toHex(' '));
        wire::Message ack;
        ack.type = wire::Type::Ack;
        ack.id = 8;
        QCOMPARE(wire::encode(ack).toHex(' '), hex("00 00 00 05 10 00 00 00 08").toHex(' '));
        QCOMPARE(wire::socketName("XQ7VUX Packet Engine Server"),
                 QStringLiteral("dzconv-xq7vux-packet-engine-server"));
    }

    // One row per listed type; addRow names each row after the type's number in hex.
    void everyTypeReadsBackAByteAtATime_data()
    {
        QTest::addColumn<int>("type");
        for (wire::Type t :
             {wire::Type::Hello, wire::Type::Poke, wire::Type::Request, wire::Type::AdviseStart,
              wire::Type::AdviseStop, wire::Type::AdviseAck, wire::Type::PokeAgain, wire::Type::Ack,
              wire::Type::Nack, wire::Type::Data, wire::Type::Advise, wire::Type::Welcome})
            QTest::addRow("type %02x", int(t)) << int(t);
    }
    void everyTypeReadsBackAByteAtATime()
    {
        QFETCH(int, type);
        const wire::Message sent = message(wire::Type(type));
        // Two frames back to back, fed one byte at a time: both come out whole, in order.
        const QByteArray frame = wire::encode(sent);
        const QByteArray stream = frame + frame;
        wire::FrameReader reader;
        QList<wire::Message> got;
        // Feeding single bytes makes every length and field boundary fall at the end of a feed, so
        // the reader has to keep partial frames between calls.
        for (const char c : stream) {
            reader.feed(QByteArrayView(&c, 1));
            wire::Message m;
            // Drains until next() stops returning Message, so no completed frame waits for the
            // next byte.
            while (reader.next(m) == wire::FrameReader::Result::Message)
                got << m;
            // No prefix of a valid stream may count as broken, however short it is.
            QVERIFY(!reader.broken());
        }
        QCOMPARE(got.size(), 2);
        // Compared with onlyItsFields, because fields outside the type are not encoded and come
        // back at their defaults.
        QVERIFY(got.at(0) == onlyItsFields(sent));
        QVERIFY(got.at(1) == onlyItsFields(sent));
        // Nothing is left buffered after two whole frames.
        QCOMPARE(reader.buffered(), 0);
    }

    // Each row is one malformed frame, described by the row's name; each has to give Broken as the
    // first result.
    void brokenFramesBreakTheStream_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("zero length") << hex("00 00 00 00");
        QTest::newRow("length beyond the largest frame") << hex("7f ff ff ff 02");
        QTest::newRow("body too short for the id") << hex("00 00 00 03 10 00 00");
        QTest::newRow("name runs past the body") << hex("00 00 00 08 05 00 00 00 01 09 41 42");
        QTest::newRow("empty name") << hex("00 00 00 06 05 00 00 00 01 00");
        QTest::newRow("bytes left over") << hex("00 00 00 06 10 00 00 00 01 ff");
        QTest::newRow("data length beyond its limit")
            << hex("00 00 00 0b 12 00 00 00 01 00 01 00 04 00 01");
        QTest::newRow("data runs past the body")
            << hex("00 00 00 0d 12 00 00 00 01 00 01 00 00 00 09 41 42");
    }
    void brokenFramesBreakTheStream()
    {
        QFETCH(QByteArray, bytes);
        wire::FrameReader reader;
        reader.feed(bytes);
        wire::Message m;
        QCOMPARE(reader.next(m), wire::FrameReader::Result::Broken);
        // A good frame after a broken one is not read: the stream cannot be trusted any more.
        reader.feed(wire::encode(message(wire::Type::Ack)));
        QCOMPARE(reader.next(m), wire::FrameReader::Result::Broken);
        // A broken reader also drops what it holds, so buffered() is zero even after a good frame
        // was fed.
        QCOMPARE(reader.buffered(), 0);
    }

    // A later version's message is passed over by its length; the stream goes on.
    void unknownTypesAreSkipped()
    {
        wire::FrameReader reader;
        wire::Message ack;
        ack.type = wire::Type::Ack;
        ack.id = 9;
        // Two frames of types unknown to the reader come before a valid Ack; the reader has to
        // step over both using their lengths.
        reader.feed(hex("00 00 00 05 7e 00 00 00 01") + hex("00 00 00 08 00 00 00 00 00 01 02 03") +
                    wire::encode(ack));
        wire::Message m;
        QCOMPARE(reader.next(m), wire::FrameReader::Result::Message);
        QVERIFY(m == ack);
        // NeedMore after the Ack: the buffer is empty, and the skipped frames did not break the
        // stream.
        QCOMPARE(reader.next(m), wire::FrameReader::Result::NeedMore);
        QVERIFY(!reader.broken());
        // Counts frames passed over, two here.
        QCOMPARE(reader.skipped(), 2);
    }

    // One client opens three times in turn: with no server, with a topic the handler refuses, and
    // with an accepted topic; a failed open leaves the client usable again.
    void openingAConversation()
    {
        PrivateRuntimeDir runtime;
        Conversation client;
        Result missing;
        client.open(Service, "T", Generous, missing.done());
        QVERIFY(!missing.outcome); // never inside open()
        QTRY_VERIFY_WITH_TIMEOUT(missing.outcome.has_value(), Generous);
        QVERIFY(!missing.outcome->ok);
        // With nothing listening, the outcome is NoConversation and not a time-out.
        QCOMPARE(missing.outcome->error, int(Conversation::NoConversation));

        ScriptedHandler handler;
        ConversationServer server(Service, handler);
        QVERIFY2(server.listen(), qPrintable(server.errorString()));
        Result refused;
        client.open(Service, "other topic", Generous, refused.done());
        QTRY_VERIFY_WITH_TIMEOUT(refused.outcome.has_value(), Generous);
        QVERIFY(!refused.outcome->ok);
        // A refused topic leaves the client closed, ready for the next open().
        QVERIFY(!client.isOpen());

        Result granted;
        client.open(Service, "T", Generous, granted.done());
        QTRY_VERIFY_WITH_TIMEOUT(granted.outcome.has_value(), Generous);
        QVERIFY(granted.outcome->ok);
        QVERIFY(client.isOpen());
        // Only the accepted open leaves a conversation on the server; the refused one is not kept.
        QCOMPARE(server.conversations().size(), 1);
        QCOMPARE(server.conversations().first()->topic(), QByteArray("T"));
    }

    void transactionsAndTheirAnswers()
    {
        OpenPair pair;
        QVERIFY(pair.open());
        ScriptedHandler &handler = pair.handler;
        Conversation &client = pair.client;

        Result acked, refused, busy, silent, data, noData;
        // The size 2 keeps the trailing NUL in the data; handler.pokes shows it arrives intact.
        client.poke("ITEM", 1, QByteArray("x\0", 2), Generous, acked.done());
        QTRY_VERIFY_WITH_TIMEOUT(acked.outcome.has_value(), Generous);
        QVERIFY(acked.outcome->ok);
        QCOMPARE(handler.pokes, (QList<QByteArrayList>{{"ITEM", QByteArray("x\0", 2)}}));

        // The handler reads these fields only when a transaction reaches it, so each field is
        // changed only after the transactions that used its previous value have their outcomes.
        handler.pokeAnswer = ConversationHandler::Answer::Nack;
        client.poke("ITEM", 1, "y", Generous, refused.done());
        handler.requestReply = {ConversationHandler::Answer::Ack, QByteArray("2;A;B\0", 6)};
        client.request("PORTS", 1, Generous, data.done());
        // A poke and a request are in flight together, and each outcome goes to its own Result.
        QTRY_VERIFY_WITH_TIMEOUT(refused.outcome && data.outcome, Generous);
        // A Nack to a poke becomes NotProcessed; Busy keeps its own error code below.
        QCOMPARE(refused.outcome->error, int(Conversation::NotProcessed));
        QVERIFY(data.outcome->ok);
        QCOMPARE(data.outcome->data, QByteArray("2;A;B\0", 6));

        handler.pokeAnswer = ConversationHandler::Answer::Busy;
        client.poke("ITEM", 1, "z", Generous, busy.done());
        handler.requestReply = {ConversationHandler::Answer::Nack, {}};
        client.request("PORTS", 1, Generous, noData.done());
        QTRY_VERIFY_WITH_TIMEOUT(busy.outcome && noData.outcome, Generous);
        QCOMPARE(busy.outcome->error, int(Conversation::Busy));
        QVERIFY(!noData.outcome->ok);

        // An engine that never answers: the time-out ends the transaction, and its late answer
        // (none here) could not be mistaken for the next one's.
        handler.pokeAnswer = ConversationHandler::Answer::Silent;
        // A 50 ms time-out against a handler that never answers, so PokeTimeout arrives long
        // before Generous runs out.
        client.poke("ITEM", 1, "w", 50, silent.done());
        QTRY_VERIFY_WITH_TIMEOUT(silent.outcome.has_value(), Generous);
        QCOMPARE(silent.outcome->error, int(Conversation::PokeTimeout));
        // A time-out ends only that transaction, not the conversation.
        QVERIFY(client.isOpen());
    }

    // false asks for a hot link; true asks the engine to wait for an acknowledgement of each item.
    void adviseLoops_data()
    {
        QTest::addColumn<bool>("ackEach");
        QTest::newRow("hot link") << false;
        QTest::newRow("acknowledged item by item") << true;
    }
    void adviseLoops()
    {
        QFETCH(bool, ackEach);
        OpenPair pair;
        QVERIFY(pair.open());
        ScriptedHandler &handler = pair.handler;
        Conversation &client = pair.client;
        QByteArrayList got;
        // this is the connection's context, so the lambda is disconnected when the test object
        // goes; it records each item as item=data.
        connect(
            &client, &Conversation::adviseData, this,
            [&got](const QByteArray &item, const QByteArray &data) { got << item + '=' + data; });
        Result loop, refusedLoop;
        client.startAdvise("STATUS", 1, ackEach, Generous, loop.done());
        QTRY_VERIFY_WITH_TIMEOUT(loop.outcome.has_value(), Generous);
        QVERIFY(loop.outcome->ok);
        handler.adviseAnswer = ConversationHandler::Answer::Nack;
        // A refused loop on "OTHER", so the advise to "OTHER" below shows that an item without a
        // loop is dropped.
        client.startAdvise("OTHER", 1, ackEach, Generous, refusedLoop.done());
        QTRY_VERIFY_WITH_TIMEOUT(refusedLoop.outcome.has_value(), Generous);
        QVERIFY(!refusedLoop.outcome->ok);

        ServerConversation *c = handler.last;
        // The server's view matches the client's: only the accepted item is advising.
        QVERIFY(c && c->advising("STATUS"));
        QVERIFY(!c->advising("OTHER"));
        for (int i = 0; i < 5; ++i)
            c->advise("STATUS", QByteArray::number(i));
        c->advise("OTHER", "never"); // no loop: nothing goes out
        // With acknowledgements the engine holds back all but the first item until the client
        // acknowledged it.
        QCOMPARE(c->queued(), ackEach ? 4 : 0);
        // All five arrive in order; with acknowledgements the queue drains as the client
        // acknowledges each item.
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), 5, Generous);
        QCOMPARE(got, (QByteArrayList{"STATUS=0", "STATUS=1", "STATUS=2", "STATUS=3", "STATUS=4"}));
        // Nothing remains queued once the last item is delivered.
        QCOMPARE(c->queued(), 0);
    }

    void theEngineEndsTheConversation()
    {
        OpenPair pair;
        QVERIFY(pair.open());
        Result pending, after;
        // Silent keeps the poke pending, so the server goes away mid-transaction.
        pair.handler.pokeAnswer = ConversationHandler::Answer::Silent;
        pair.client.poke("ITEM", 1, "x", Generous, pending.done());
        // Waits until the handler has the poke, so the transaction is surely in flight when the
        // server is destroyed.
        QTRY_COMPARE_WITH_TIMEOUT(pair.handler.pokes.size(), 1, Generous);
        // Destroying the server closes its end of the socket; the client sees the engine end the
        // conversation.
        pair.server.reset();
        QTRY_COMPARE_WITH_TIMEOUT(pair.ended.size(), 1, Generous);
        // A vanished engine is an ending, not a protocol error.
        QCOMPARE(pair.broken.size(), 0);
        QVERIFY(pending.outcome && !pending.outcome->ok);
        QCOMPARE(pending.outcome->error, int(Conversation::ServerDied));
        QVERIFY(!pair.client.isOpen());
        // A poke after the end fails with NoConversation, still delivered through the event loop.
        pair.client.poke("ITEM", 1, "y", Generous, after.done());
        QTRY_VERIFY_WITH_TIMEOUT(after.outcome.has_value(), Generous);
        QCOMPARE(after.outcome->error, int(Conversation::NoConversation));
        // Gives a second ended signal time to appear; there must be only one.
        QTest::qWait(50);
        QCOMPARE(pair.ended.size(), 1);
    }

    void theClientEndsTheConversation()
    {
        OpenPair pair;
        QVERIFY(pair.open());
        Result pending;
        pair.handler.pokeAnswer = ConversationHandler::Answer::Silent;
        // A 100 ms time-out, then close() at once; the 200 ms wait below outlasts the time-out, so
        // an outcome would appear if close() had not cut the transaction off.
        pair.client.poke("ITEM", 1, "x", 100, pending.done());
        pair.client.close();
        // The server side does see the end.
        QTRY_COMPARE_WITH_TIMEOUT(pair.handler.ended_, 1, Generous);
        QTest::qWait(200);
        QCOMPARE(pair.ended.size(), 0); // our own close is no news to us
        QVERIFY(!pending.outcome);      // nor are the transactions it cut short
        // The server drops the closed conversation.
        QCOMPARE(pair.server->conversations().size(), 0);
    }

    void anEngineThatBreaksTheFormat()
    {
        OpenPair pair;
        QVERIFY(pair.open());
        // Bytes written straight onto the socket from the server side, bypassing the server's own
        // checks.
        pair.handler.last->writeRaw(hex("00 00 00 05 02 00 00 00 01")); // a client's message
        QTRY_COMPARE_WITH_TIMEOUT(pair.ended.size(), 1, Generous);
        // The client reports the broken format once and ends the conversation, also once.
        QCOMPARE(pair.broken.size(), 1);
        QVERIFY(!pair.client.isOpen());
        // The server side then sees the end too.
        QTRY_COMPARE_WITH_TIMEOUT(pair.handler.ended_, 1, Generous);
    }

    // The client opens in the newest version both speak: a version-1 engine refuses version 2
    // without saying more, and the client opens again in version 1; an engine that accepts only
    // a version this side does not speak is refused for that, with its own error.
    void versionsOfTheFormat_data()
    {
        // Bit n of the mask stands for version n, as the row names show; with only bit 3 set, the
        // two sides share no version.
        QTest::addColumn<quint32>("serverVersions");
        QTest::addColumn<int>("spoken");
        QTest::newRow("1 and 2: version 2") << quint32(0b110) << 2;
        QTest::newRow("only 1, as the first engines: version 1") << quint32(0b10) << 1;
        QTest::newRow("2 and 3: version 2") << quint32(0b1100) << 2;
        QTest::newRow("only 3: none") << quint32(0b1000) << 0;
    }
    void versionsOfTheFormat()
    {
        QFETCH(quint32, serverVersions);
        QFETCH(int, spoken);
        PrivateRuntimeDir runtime;
        ScriptedHandler handler;
        ConversationServer server(Service, handler);
        // Limits the versions the server accepts to the row's mask.
        server.setPolicy({serverVersions});
        QVERIFY(server.listen());
        Conversation client;
        Result opened;
        client.open(Service, "T", Generous, opened.done());
        QTRY_VERIFY_WITH_TIMEOUT(opened.outcome.has_value(), Generous);
        QCOMPARE(opened.outcome->ok, spoken != 0);
        // version() gives the agreed version, or 0 when none was agreed.
        QCOMPARE(client.version(), spoken);
        if (spoken == 0) {
            QCOMPARE(opened.outcome->error, int(Conversation::OtherVersion));
            return;
        }
        QCOMPARE(server.conversations().size(), 1);
        // Both ends agree on the version.
        QCOMPARE(server.conversations().first()->version(), spoken);
        Result poked;
        // A poke shows the conversation works in the agreed version.
        client.poke("ITEM", 1, "x", Generous, poked.done());
        QTRY_VERIFY_WITH_TIMEOUT(poked.outcome.has_value(), Generous);
        QVERIFY(poked.outcome->ok);
    }

    // A poke tried again names its first try: the engine that has carried that one out only
    // acknowledges the second, and the late answer to the first reaches the client as such. A
    // version-1 engine cannot tell a try again: it gets a plain poke.
    void aPokeTriedAgain_data()
    {
        QTest::addColumn<quint32>("serverVersions");
        QTest::newRow("version 2") << quint32(0b110);
        QTest::newRow("version 1") << quint32(0b10);
    }
    void aPokeTriedAgain()
    {
        QFETCH(quint32, serverVersions);
        OpenPair pair;
        pair.server->setPolicy({serverVersions});
        QVERIFY(pair.open());
        QSignalSpy late(&pair.client, &Conversation::lateAnswer);
        // 300 ms against a 100 ms first try: the first poke times out, and its answer comes late.
        pair.handler.pokeDelayMs = 300;
        Result first, again;
        // poke() returns the transaction id that pokeAgain needs to name the first try.
        const quint32 id = pair.client.poke("ITEM", 1, "x", 100, first.done());
        QTRY_VERIFY_WITH_TIMEOUT(first.outcome.has_value(), Generous);
        QCOMPARE(first.outcome->error, int(Conversation::PokeTimeout));
        pair.client.pokeAgain(id, "ITEM", 1, "x", Generous, again.done());
        QTRY_VERIFY_WITH_TIMEOUT(again.outcome.has_value(), Generous);
        QVERIFY(again.outcome->ok);
        // One lateAnswer, carrying the first try's id and a true second argument.
        QCOMPARE(late.size(), 1);
        QCOMPARE(late.first().at(0).value<quint32>(), id);
        QVERIFY(late.first().at(1).toBool());
        // Bit 2 is version 2: only a version-2 engine is told of a try again, runs the poke once
        // and reports it through repeated(); a version-1 engine runs both.
        const bool tells = serverVersions & 0b100;
        QCOMPARE(pair.handler.pokes.size(), tells ? 1 : 2);
        QCOMPARE(pair.handler.repeats, tells ? QByteArrayList{"ITEM"} : QByteArrayList{});
    }

    // An engine that floods while the event loop is entered again from a handler (as a dialog's
    // would be) waits with the rest: this side holds at most its socket buffer and one frame, and
    // every item still arrives, in order.
    void aFloodIsHeldWithinBounds()
    {
        OpenPair pair;
        QVERIFY(pair.open());
        Result loop;
        pair.client.startAdvise("ITEM", 1, false, Generous, loop.done());
        QTRY_VERIFY_WITH_TIMEOUT(loop.outcome.has_value(), Generous);
        wire::Message m;
        m.type = wire::Type::Advise;
        m.item = "ITEM";
        constexpr int Items = 100000; // about 16 MB
        QByteArray flood;
        for (int i = 0; i < Items; ++i) {
            m.id = quint32(i + 1);
            // Each item's data is its index padded with dots to 140 bytes, so removing the dots
            // gives the number back for the order check.
            m.data = QByteArray::number(i).rightJustified(140, '.');
            flood += wire::encode(m);
        }
        qint64 most = 0;
        int got = 0;
        bool inOrder = true;
        connect(&pair.client, &Conversation::adviseData, this,
                [&](const QByteArray &, const QByteArray &data) {
                    // got counts the items seen before this one, so item i has to carry i.
                    inOrder = inOrder && QByteArray(data).replace('.', "").toInt() == got;
                    ++got;
                    // Only the first item's handler enters the loop again; later items just count.
                    if (got != 1)
                        return;
                    // The predicate never holds, so spinUntil runs until its 1000 limit, sampling
                    // heldBytes() each time it is called while the flood arrives.
                    spinUntil(
                        [&] {
                            most = std::max(most, pair.client.heldBytes());
                            return false;
                        },
                        1000);
                });
        // The whole flood goes onto the socket at once.
        pair.handler.last->writeRaw(flood);
        // 60000 ms, because 100000 items are delivered one by one.
        QTRY_COMPARE_WITH_TIMEOUT(got, Items, 60000);
        QVERIFY(inOrder);
        // The bound is the socket read buffer plus one frame at its largest: MaxBody and four
        // bytes more.
        QVERIFY2(most <= Conversation::ReadBuffer + 4 + wire::MaxBody,
                 QByteArray::number(most).constData());
        // Above zero shows the sampling happened while data was actually held.
        QVERIFY(most > 0);
    }

    // Only a process of the engine's own user is served.
    void anotherUserIsTurnedAway()
    {
        PrivateRuntimeDir runtime;
        ScriptedHandler handler;
        ConversationServer server(Service, handler);
        // Allows only a uid other than this process's, so this test's own client is turned away.
        server.setAllowedUser(getuid() + 1);
        QSignalSpy notes(&server, &ConversationServer::note);
        QVERIFY(server.listen());
        Conversation client;
        Result opened;
        client.open(Service, "T", Generous, opened.done());
        QTRY_VERIFY_WITH_TIMEOUT(opened.outcome.has_value(), Generous);
        QVERIFY(!opened.outcome->ok);
        // One note, naming this process's uid.
        QCOMPARE(notes.size(), 1);
        QVERIFY(notes.first().first().toByteArray().startsWith(
            "turned away a connection from user " + QByteArray::number(getuid())));
        QVERIFY(server.conversations().isEmpty());
    }

    // The socket file of an engine that died (still a socket, nobody listening) is taken over.
    void theSocketOfADeadEngineIsReplaced()
    {
        PrivateRuntimeDir runtime;
        ScriptedHandler handler;
        ConversationServer server(Service, handler);
        const QByteArray path = QFile::encodeName(server.socketPath());
        // A socket bound to the server's path and closed without listening leaves a socket file
        // that no one answers.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // address{} zeroed sun_path, so the copied path stays NUL-terminated as long as it is
        // shorter than sun_path.
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd); // the file stays, nobody answers on it
        QVERIFY(QFileInfo(server.socketPath()).exists());
        // listen() has to replace the dead socket file and not refuse it.
        QVERIFY2(server.listen(), qPrintable(server.errorString()));
        Conversation client;
        Result opened;
        client.open(Service, "T", Generous, opened.done());
        QTRY_VERIFY_WITH_TIMEOUT(opened.outcome.has_value(), Generous);
        QVERIFY(opened.outcome->ok);
    }

    // A runtime directory so deep that the socket's path does not fit the system's limit: the
    // engine says so instead of listening somewhere else, and the client knows why it cannot open.
    void aSocketPathTooLong()
    {
        PrivateRuntimeDir runtime;
        QString deep = runtime.dir.path();
        // Appends "/deeper" until the directory is at least 120 characters long, so the socket
        // path under it passes the 107 that the error message names.
        while (deep.size() < 120)
            deep += QStringLiteral("/deeper");
        QVERIFY(QDir().mkpath(deep));
        // The directory is restricted to its owner.
        QFile::setPermissions(deep, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        // Points the runtime directory at the deep path, so the server's socket path falls under
        // it.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
        ScriptedHandler handler;
        ConversationServer server(Service, handler);
        // The server refuses to listen rather than use another path.
        QVERIFY(!server.listen());
        QVERIFY2(
            server.errorString().contains(QStringLiteral("more than the 107 the system allows")),
            qPrintable(server.errorString()));
        Conversation client;
        Result opened;
        client.open(Service, "T", Generous, opened.done());
        // Even this failure is not reported from inside open().
        QVERIFY(!opened.outcome);
        QTRY_VERIFY_WITH_TIMEOUT(opened.outcome.has_value(), Generous);
        // The client reports PathTooLong, not NoConversation.
        QCOMPARE(opened.outcome->error, int(Conversation::PathTooLong));
    }

    void aSecondEngineDoesNotTakeOverTheService()
    {
        PrivateRuntimeDir runtime;
        ScriptedHandler first, second;
        ConversationServer a(Service, first);
        QVERIFY(a.listen());
        ConversationServer b(Service, second);
        // A second server cannot listen on the name while the first is listening.
        QVERIFY(!b.listen());
        // The socket file of an engine that is gone is taken over.
        a.shutDown();
        // After shutDown, a plain file is written at the socket path; b has to take it over when
        // it listens.
        QFile stale(a.socketPath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QVERIFY2(b.listen(), qPrintable(b.errorString()));
    }
};

// A QCoreApplication main, so the tests run without a display.
QTEST_GUILESS_MAIN(TestConversation)
#include "tst_conversation.moc"
