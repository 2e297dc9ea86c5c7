// Engine records byte for byte: every outbound kind ('X', 'S', 'D', 'M', 'V') with its callsign
// fields and little-endian text length, read back as the engine reads them; every inbound kind and
// what it does (terminal text, link status, data), with lengths that lie; the re-announcer.
#include "callfield.h"
#include "enginerecord.h"
#include "radiocalls.h"
#include "spotreannouncer.h"

#include <QTest>

#include <ctime>

namespace {

// Stands in for the engine: each record poked is kept in order, so a test can read back the exact
// bytes a sender produced.
struct RecordingEngine : EnginePort {
    QByteArrayList records;
    void poke(const QByteArray &record) override { records << record; }
};

} // namespace

class TestEngineRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Heard times are shown in local time: make it UTC here.
        qputenv("TZ", "UTC");
        // tzset makes the C library re-read TZ now; without it the local-time conversion could
        // keep the zone it had already read, and the heard lines below would shift.
        tzset();
    }

    // Outbound layout as the expected rows spell it: kind, port, a 10-byte source field, a 10-byte
    // destination field, a 16-bit little-endian text length, then for 'V' a digipeater count and
    // one 10-byte field for each digipeater, then the text and a closing NUL.
    void bytes_data()
    {
        QTest::addColumn<char>("kind");
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArrayList>("digipeaters");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");

        // Strings holding a NUL byte are given their size explicitly, because a C string ends at
        // its first NUL: "M\x01" needs no size, but "M\x00" would lose its port byte.
        QTest::newRow("M direct") << 'M' << 1 << QByteArray("XQ7VUX-12") << QByteArrayList{}
                                  << QByteArray("hi\r")
                                  << QByteArray("M\x01") + call10("XQ7VUX-12") + call10("DX") +
                                         QByteArray("\x03\x00hi\r\x00", 6);
        // A callsign longer than 10 characters is cut to its first 10, here "EA8/DL1ABC", which
        // fill the field with no terminating NUL.
        QTest::newRow("12-character call fills its field without NUL")
            << 'M' << 0 << QByteArray("EA8/DL1ABC-9") << QByteArrayList{} << QByteArray("x")
            << QByteArray("M\x00", 2) + "EA8/DL1ABC" + call10("DX") +
                   QByteArray("\x01\x00x\x00", 4);
        QTest::newRow("V via two digipeaters")
            << 'V' << 2 << QByteArray("G0AAA") << QByteArrayList{"RELAY", "WIDE2-2"}
            << QByteArray("ab")
            << QByteArray("V\x02") + call10("G0AAA") + call10("DX") +
                   QByteArray("\x02\x00\x02", 3) + call10("RELAY") + call10("WIDE2-2") +
                   QByteArray("ab\x00", 3);
        // 300 is 0x012C, so the length goes out low byte first, as 2C 01.
        QTest::newRow("length is little-endian")
            << 'M' << 0 << QByteArray("G0AAA") << QByteArrayList{} << QByteArray(300, 't')
            << QByteArray("M\x00", 2) + call10("G0AAA") + call10("DX") + QByteArray("\x2C\x01") +
                   QByteArray(300, 't') + QByteArray(1, '\0');
    }
    void bytes()
    {
        QFETCH(char, kind);
        QFETCH(int, port);
        QFETCH(QByteArray, source);
        QFETCH(QByteArrayList, digipeaters);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        EngineRecord record;
        record.kind = kind;
        record.port = static_cast<quint8>(port);
        record.source = source;
        record.destination = "DX";
        record.digipeaters = digipeaters;
        record.text = text;
        const QByteArray bytes = record.encode();
        // Comparing hex with spaces makes a failure show which byte differs, rather than raw
        // binary.
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
        // The engine is told the data size: text + 25, or text + 10k + 26 for 'V'.
        const qsizetype k = kind == 'V' ? digipeaters.size() : 0;
        // For example, "hi\r" gives 3 + 25 = 28 bytes, and two digipeaters with "ab" give 2 + 20 +
        // 26 = 48.
        QCOMPARE(bytes.size(), text.size() + (kind == 'V' ? 10 * k + 26 : 25));
    }

    void linkRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        // The registration has an empty source and destination, so both fields are all zeros; its
        // text is 15 characters (0x0f), giving 2 + 20 + 2 + 15 + 1 = 40 bytes.
        QTest::newRow("X registration: 40 bytes")
            << EngineRecord::registration("DUZEZEVEVO DATA").encode()
            << QByteArray("X\0", 2) + QByteArray(20, '\0') + QByteArray("\x0f\0", 2) +
                   "DUZEZEVEVO DATA" + '\0';
        // A control record carries its one-letter command as a one-byte text, so its length is 1
        // and the record is 25 + 1 = 26 bytes.
        QTest::newRow("S connect: 26 bytes")
            << EngineRecord::control(1, "XQ7VUX-12", "CLUSTER", 'C').encode()
            << QByteArray("S\x01") + call10("XQ7VUX-12") + call10("CLUSTER") +
                   QByteArray("\x01\0C\0", 4);
        // The destination is cut like any other call field, so the decoded record holds only
        // "EA8/DL1ABC" and still re-encodes to the same bytes.
        QTest::newRow("S disconnect from a 12-character call, cut without NUL")
            << EngineRecord::control(0, "XQ7VUX-12", "EA8/DL1ABC-9", 'D').encode()
            << QByteArray("S\0", 2) + call10("XQ7VUX-12") + "EA8/DL1ABC" +
                   QByteArray("\x01\0D\0", 4);
        EngineRecord data;
        data.kind = 'D';
        data.source = "XQ7VUX-12";
        data.destination = "CLUSTER";
        data.text = "SH/DX\r";
        QTest::newRow("D SH/DX: length 6, 31 bytes")
            << data.encode()
            << QByteArray("D\0", 2) + call10("XQ7VUX-12") + call10("CLUSTER") +
                   QByteArray("\x06\0SH/DX\r\0", 9);
    }
    void linkRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
        // The engine reads back what was meant (callsigns as far as their fields hold them).
        const std::optional<EngineRecord> back = EngineRecord::decode(bytes);
        QVERIFY(back);
        QCOMPARE(back->encode(), bytes);
    }

    void brokenRecordsAreNotRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Every row damages this valid 26-byte record in one way: 24 bytes stop just after the
        // length field, 25 bytes plus 'x' put a letter where the NUL belongs, a length of 9
        // promises more text than follows, and an extra byte trails the NUL.
        const QByteArray good = EngineRecord::control(0, "A", "B", 'C').encode();
        QTest::newRow("header only") << good.left(24);
        QTest::newRow("no NUL after the text") << good.left(25) + 'x';
        QTest::newRow("length beyond the bytes") << good.left(22) + QByteArray("\x09\0C\0", 4);
        QTest::newRow("bytes beyond the length") << good + 'x';
        EngineRecord v;
        v.kind = 'V';
        v.digipeaters = {"R1", "R2"};
        v.text = "t";
        // This record is 26 + 20 + 1 = 47 bytes; its digipeater slots span bytes 25 to 44, so 40
        // bytes end inside the second slot.
        QTest::newRow("V slots cut short") << v.encode().left(40);
    }
    void brokenRecordsAreNotRead()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!EngineRecord::decode(bytes));
    }

    // Inbound layout as these rows build it: a port byte, a kind byte, a 16-bit little-endian
    // length, then for 'D' an 11-byte source (a 10-byte field plus NUL) before the text.
    void adviseRecords_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("terminal");
        QTest::addColumn<int>("then");
        QTest::addColumn<QByteArray>("text");
        const int status = int(AdviseEffect::Then::LinkStatus);
        const int data = int(AdviseEffect::Then::Data);
        const int nothing = int(AdviseEffect::Then::Nothing);
        const QByteArray dataHead = QByteArray("\0D", 2);
        const QByteArray from = call10("CLUSTER") + '\0';
        QTest::newRow("D of length 6: five letters and a CR")
            << dataHead + QByteArray("\x06\0", 2) + from + "HELLO\r" + '\0' << QByteArray("HELLO\r")
            << data << QByteArray("HELLO\r");
        // The length claims 100 bytes (0x64), but only two arrived; the text is what arrived, not
        // what was claimed.
        QTest::newRow("D claiming more than arrived")
            << dataHead + QByteArray("\x64\0", 2) + from + "HI" << QByteArray("HI") << data
            << QByteArray("HI");
        // Only three bytes of the source field arrive and no text: the effect is still Data, but
        // with nothing to show.
        QTest::newRow("D cut before its text")
            << dataHead + QByteArray("\x06\0", 2) + "CLU" << QByteArray() << data << QByteArray();
        // Port 1, kind 'C' (0x43), length 13, which is the length of "*** CONNECTED"; the text is
        // both shown and handed on as link status.
        QTest::newRow("C link status")
            << QByteArray("\x01\x43\x0d\0*** CONNECTED\0", 18) << QByteArray("*** CONNECTED")
            << status << QByteArray("*** CONNECTED");
        // An empty status text means nothing: it neither reads as "connected" nor is shown.
        QTest::newRow("C with a negative length")
            << QByteArray("\0C\xff\xff*** DISC", 12) << QByteArray() << nothing << QByteArray();
        // A zero length means no text, even though "*** DISC" follows it.
        QTest::newRow("C of length 0")
            << QByteArray("\0C\0\0*** DISC", 12) << QByteArray() << nothing << QByteArray();
        // A text of only blanks and a CR counts as empty too.
        QTest::newRow("C of blanks and a CR")
            << QByteArray("\0C\x03\0  \r", 7) << QByteArray() << nothing << QByteArray();
        // The length claims 1000 (0x03e8), but reading stops at 800 bytes: 800 minus 4 header
        // bytes minus the 11-byte source leaves 785 text bytes.
        QTest::newRow("only the first 800 bytes are read")
            << dataHead + QByteArray("\xe8\x03", 2) + from + QByteArray(1000, 'x')
            << QByteArray(785, 'x') << data << QByteArray(785, 'x');
        // A heard record has the call field and a NUL, then two 32-bit little-endian times, first
        // and last heard; a zero time shows as the epoch, and port 0 is shown as Port1.
        QTest::newRow("H on port 0")
            << QByteArray("\0H", 2) + call10("G4ABC-7") + '\0' + QByteArray("\0\0\0\0", 4) +
                   QByteArray("\x00\xf1\x53\x65", 4)
            << QByteArray("Port1>  G4ABC-7 Thu Jan  1 00:00:00 1970  Tue Nov 14 22:13:20 2023\r")
            << nothing << QByteArray();
        // Port 2 shows as Port3; the call sits in a 9-character column, right-aligned when shorter
        // and cut to its first 9 characters when longer.
        QTest::newRow("H with a call longer than 9 shows 9")
            << QByteArray("\x02H", 2) + "EA8/DL1ABC" + QByteArray(9, '\0')
            << QByteArray("Port3>EA8/DL1AB Thu Jan  1 00:00:00 1970  Thu Jan  1 00:00:00 1970\r")
            << nothing << QByteArray();
        // A call starting with a blank yields no terminal line at all.
        QTest::newRow("H with a blank for its call is not shown")
            << QByteArray("\0H G4ABC", 8) << QByteArray() << nothing << QByteArray();
        // The record ends inside the call field; the missing bytes read as zeros, so both times
        // show the epoch.
        QTest::newRow("H cut short: its absent times count as zero")
            << QByteArray("\0HG4ABC", 7)
            << QByteArray("Port1>    G4ABC Thu Jan  1 00:00:00 1970  Thu Jan  1 00:00:00 1970\r")
            << nothing << QByteArray();
        // These kinds carry a length and text, yet produce no terminal text and no effect.
        for (const char kind : {'I', 'M', 'S', 'T', 'U'})
            QTest::addRow("%c is ignored", kind) << QByteArray("\0", 1) + kind + "\x03\0abc"
                                                 << QByteArray() << nothing << QByteArray();
        QTest::newRow("Q is an error") << QByteArray("\0Q\0\0", 4) << QByteArray("ERROR RECEIVED\r")
                                       << nothing << QByteArray();
        // A single byte is taken as the port, leaving the kind as NUL, which is reported the same
        // way as 'Q'.
        QTest::newRow("one byte: its kind is NUL, an error")
            << QByteArray("\x05", 1) << QByteArray("ERROR RECEIVED\r") << nothing << QByteArray();
        // Empty input yields no terminal text and no effect, not an error.
        QTest::newRow("no bytes: nothing")
            << QByteArray() << QByteArray() << nothing << QByteArray();
    }
    void adviseRecords()
    {
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, terminal);
        QFETCH(int, then);
        QFETCH(QByteArray, text);
        const AdviseEffect effect = adviseEffect(received);
        QCOMPARE(effect.terminal, terminal);
        QCOMPARE(int(effect.then), then);
        QCOMPARE(effect.text, text);
    }

    void inboundRecordsReadBack()
    {
        InboundRecord d;
        d.port = 3;
        d.kind = 'D';
        d.source = "CLUSTER";
        d.text = "text\r";
        const QByteArray bytes = d.encode();
        // 4 header bytes, an 11-byte source field, 5 text bytes and the closing NUL.
        QCOMPARE(bytes.size(), 15 + 5 + 1);
        const std::optional<InboundRecord> back = InboundRecord::decode(bytes);
        QVERIFY(back);
        QCOMPARE(back->port, quint8(3));
        QCOMPARE(back->source, QByteArray("CLUSTER"));
        QCOMPARE(back->text, QByteArray("text\r"));
        InboundRecord h;
        h.kind = 'H';
        h.call = "G4ABC-7";
        h.firstHeard = 1;
        h.lastHeard = 0xFFFFFFFF; // unsigned: 2106, not 1969
        // A heard record encodes to the fixed HeardSize, whatever its fields hold.
        QCOMPARE(h.encode().size(), InboundRecord::HeardSize);
        QCOMPARE(InboundRecord::decode(h.encode())->lastHeard, 0xFFFFFFFFu);
        QVERIFY(heardLine(*InboundRecord::decode(h.encode())).contains("2106"));
    }

    // With no digipeaters the announcer sends an 'M' record, and with any it sends a 'V'; either
    // way the source is myCall, the destination "DX" and the port the one passed in.
    void reannouncerPicksTheKind()
    {
        RecordingEngine engine;
        RadioCalls calls;
        calls.myCall = "XQ7VUX-12";
        SpotReannouncer announcer(&engine, calls);
        announcer.announce(0, {}, "DX de G0AAA: ...\r");
        announcer.announce(1, {"RELAY"}, "DX de G0AAA: ...\r");
        QCOMPARE(engine.records.size(), 2);
        // The first 24 bytes run up to the length: 17 (0x11) is the length of "DX de G0AAA:
        // ...\r".
        QCOMPARE(engine.records.at(0).left(24), QByteArray("M\x00", 2) + call10("XQ7VUX-12") +
                                                    call10("DX") + QByteArray("\x11\x00", 2));
        // 35 bytes reach past the digipeater count (1) and its single 10-byte slot.
        QCOMPARE(engine.records.at(1).left(35), QByteArray("V\x01") + call10("XQ7VUX-12") +
                                                    call10("DX") + QByteArray("\x11\x00\x01", 3) +
                                                    call10("RELAY"));
    }
};

QTEST_GUILESS_MAIN(TestEngineRecord)
#include "tst_enginerecord.moc"
