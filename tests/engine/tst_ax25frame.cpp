// The AX.25 frame codec: call signs and SSIDs as text, the address field with its C and H bits and
// up to 8 digipeaters, every control field modulo 8 both ways, the PID and information field, and
// frames that break the format.
#include "ax25frame.h"

#include <QTest>

using Type = Ax25Frame::Type;

// Tests the AX.25 frame codec against bytes written out as hex and by round trips through encode
// and decode. Each data-driven slot pairs a table in its _data function with a test that fetches
// one row at a time. Control fields are appended to one fixed address field, decoded, then encoded
// again and compared byte for byte. The digipeater test builds a frame in memory and inspects the
// raw encoded bytes before decoding them. Broken frames must fail with the exact reason decode
// writes through its out parameter. The macro below lets Type serve as a QTest column.
Q_DECLARE_METATYPE(Ax25Frame::Type)

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the tables can group bytes with
// spaces.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The optional is dereferenced unchecked, so this helper is only for call signs the callSigns
// table shows to be valid.
Ax25Address call(const char *text)
{
    return *Ax25Address::fromText(text);
}

// The address field of frames from N0CALL-1 to DEMO (command), as the air carries it.
const char *const DemoFromN0call = "88 8a 9a 9e 40 40 e0  9c 60 86 82 98 98 63";

// A frame to DEMO from N0CALL-1 with every other field left at its default; callers set the type,
// info and path.
Ax25Frame baseFrame()
{
    Ax25Frame f;
    f.destination = call("DEMO");
    f.source = call("N0CALL-1");
    return f;
}

} // namespace

// QTest runs the private slots in declaration order, calling each xxx_data before its xxx to
// supply the rows.
class TestAx25Frame : public QObject
{
    Q_OBJECT
private slots:
    void callSigns_data();
    void callSigns();
    void controlFields_data();
    void controlFields();
    void addressBits_data();
    void addressBits();
    void digipeaterPath();
    void brokenFrames_data();
    void brokenFrames();
    void monitorLine();
};

// Columns hold the input text, whether it parses, and the call, SSID and text read back. The rows
// show upper-casing, SSID 0 dropped on the way back, at most six characters and SSIDs 0 to 15
// only.
void TestAx25Frame::callSigns_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<int>("ssid");
    QTest::addColumn<QByteArray>("back");
    QTest::newRow("plain") << QByteArray("G4ABC") << true << QByteArray("G4ABC") << 0
                           << QByteArray("G4ABC");
    QTest::newRow("ssid 7") << QByteArray("G4ABC-7") << true << QByteArray("G4ABC") << 7
                            << QByteArray("G4ABC-7");
    QTest::newRow("ssid 15") << QByteArray("w1aw-15") << true << QByteArray("W1AW") << 15
                             << QByteArray("W1AW-15");
    QTest::newRow("ssid 0 written")
        << QByteArray("DX-0") << true << QByteArray("DX") << 0 << QByteArray("DX");
    QTest::newRow("six characters")
        << QByteArray("DL1XYZ-2") << true << QByteArray("DL1XYZ") << 2 << QByteArray("DL1XYZ-2");
    QTest::newRow("ssid 16") << QByteArray("G4ABC-16") << false << QByteArray() << 0
                             << QByteArray();
    QTest::newRow("seven characters")
        << QByteArray("DL1ABCD") << false << QByteArray() << 0 << QByteArray();
    QTest::newRow("portable slash")
        << QByteArray("EA8/DL1ABC") << false << QByteArray() << 0 << QByteArray();
    QTest::newRow("empty") << QByteArray("") << false << QByteArray() << 0 << QByteArray();
    QTest::newRow("dash alone") << QByteArray("G4ABC-") << false << QByteArray() << 0
                                << QByteArray();
    QTest::newRow("letters in ssid")
        << QByteArray("G4ABC-X") << false << QByteArray() << 0 << QByteArray();
}

// Invalid rows return early because their other columns hold only placeholders.
void TestAx25Frame::callSigns()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const std::optional<Ax25Address> a = Ax25Address::fromText(text);
    QCOMPARE(a.has_value(), valid);
    if (!valid)
        return;
    QTEST(a->call, "call");
    QTEST(int(a->ssid), "ssid");
    QTEST(a->text(), "back");
}

// Every control field: the byte on the air, and the type, P/F and sequence numbers read from it.
void TestAx25Frame::controlFields_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<bool>("pf");
    QTest::addColumn<int>("ns");
    QTest::addColumn<int>("nr");
    QTest::addColumn<QByteArray>("tail"); // control field onwards
    QTest::newRow("I S0 R0") << Type::I << false << 0 << 0 << hex("00f0") + "hi";
    QTest::newRow("I S5 R3 P") << Type::I << true << 5 << 3 << hex("7af0") + "hi";
    QTest::newRow("I S7 R7") << Type::I << false << 7 << 7 << hex("eef0") + "hi";
    QTest::newRow("RR R0") << Type::RR << false << 0 << 0 << hex("01");
    // Worked example: 0xb1 is 1011 0001; low bits 01 mark a supervisory frame, bits 2 and 3 at 00
    // select RR, bit 4 is P and bits 5 to 7 give N(R) 5.
    QTest::newRow("RR R5 P") << Type::RR << true << 0 << 5 << hex("b1");
    QTest::newRow("RNR R2") << Type::RNR << false << 0 << 2 << hex("45");
    QTest::newRow("REJ R7 F") << Type::REJ << true << 0 << 7 << hex("f9");
    QTest::newRow("SREJ R1") << Type::SREJ << false << 0 << 1 << hex("2d");
    QTest::newRow("SABM P") << Type::SABM << true << 0 << 0 << hex("3f");
    QTest::newRow("SABME P") << Type::SABME << true << 0 << 0 << hex("7f");
    QTest::newRow("DISC P") << Type::DISC << true << 0 << 0 << hex("53");
    QTest::newRow("DM F") << Type::DM << true << 0 << 0 << hex("1f");
    QTest::newRow("DM") << Type::DM << false << 0 << 0 << hex("0f");
    QTest::newRow("UA F") << Type::UA << true << 0 << 0 << hex("73");
    QTest::newRow("FRMR") << Type::FRMR << false << 0 << 0 << hex("87112233");
    QTest::newRow("UI") << Type::UI << false << 0 << 0 << hex("03f0") + "CQ";
    QTest::newRow("UI other PID") << Type::UI << false << 0 << 0 << hex("03cc") + "ip";
    QTest::newRow("XID P") << Type::XID << true << 0 << 0 << hex("bf8280");
    QTest::newRow("TEST") << Type::TEST << false << 0 << 0 << hex("e3") + "ping";
    QTest::newRow("unknown U") << Type::Unknown << false << 0 << 0 << hex("27");
}

void TestAx25Frame::controlFields()
{
    QFETCH(Type, type);
    QFETCH(QByteArray, tail);
    // Every row uses the command address field (C bit set on the destination, clear on the
    // source), so f->command must be true for all of them.
    const QByteArray wire = hex(DemoFromN0call) + tail;
    QString why;
    const std::optional<Ax25Frame> f = Ax25Frame::decode(wire, &why);
    QVERIFY2(f, qPrintable(why));
    QCOMPARE(f->type, type);
    QTEST(f->pf, "pf");
    if (type == Type::I)
        QTEST(int(f->ns), "ns");
    if (type == Type::I || type == Type::RR || type == Type::RNR || type == Type::REJ ||
        type == Type::SREJ)
        QTEST(int(f->nr), "nr");
    QVERIFY(f->command);
    // And back, byte for byte.
    QCOMPARE(f->encode().toHex(' '), wire.toHex(' '));
}

// The C bits tell command from response; equal bits (version 1) count as a command.
void TestAx25Frame::addressBits_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<bool>("command");
    // The destination SSID byte 0xe0 has the C bit set and the source byte 0x63 has it clear; the
    // response row swaps them to 0x60 and 0xe3.
    QTest::newRow("command") << hex("88 8a 9a 9e 40 40 e0  9c 60 86 82 98 98 63  01") << true;
    QTest::newRow("response") << hex("88 8a 9a 9e 40 40 60  9c 60 86 82 98 98 e3  01") << false;
    QTest::newRow("version 1, both clear")
        << hex("88 8a 9a 9e 40 40 60  9c 60 86 82 98 98 63  01") << true;
    QTest::newRow("version 1, both set")
        << hex("88 8a 9a 9e 40 40 e0  9c 60 86 82 98 98 e3  01") << true;
}

void TestAx25Frame::addressBits()
{
    QFETCH(QByteArray, wire);
    // No reason pointer is passed because every row here is a well-formed frame.
    const std::optional<Ax25Frame> f = Ax25Frame::decode(wire);
    QVERIFY(f);
    QTEST(f->command, "command");
    QCOMPARE(f->destination.text(), QByteArray("DEMO"));
    QCOMPARE(f->source.text(), QByteArray("N0CALL-1"));
    // Source byte 0x63 is 0110 0011: bits 1 to 4 give SSID 1 and bit 0 ends the address field.
    QCOMPARE(f->source.ssid, quint8(1));
}

// Eight digipeaters with their H bits; the reply path is reversed with no H bit; a frame with an
// unrepeated digipeater has not arrived.
void TestAx25Frame::digipeaterPath()
{
    // Digipeaters WIDE1-1 to WIDE8-8 are added, and only the first three carry the H bit.
    Ax25Frame f = baseFrame();
    f.type = Type::UI;
    f.info = "spot";
    for (int i = 1; i <= Ax25Frame::MaxDigipeaters; ++i) {
        Ax25Address d = call(("WIDE" + QByteArray::number(i) + "-" + QByteArray::number(i)));
        d.bit = i <= 3;
        f.digipeaters << d;
    }
    const QByteArray wire = f.encode();
    // Ten addresses of 7 bytes (destination, source, eight digipeaters), then control and PID,
    // then the four bytes of "spot".
    QCOMPARE(wire.size(), 7 * 10 + 2 + 4);
    // Only the last address ends the field.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(quint8(wire.at(i * 7 + 6)) & 1, i == 9 ? 1 : 0);
    // Index 2 is the first digipeater: 0x80 is its H bit, 0x60 the reserved bits and SSID 1
    // shifted left by one.
    QCOMPARE(quint8(wire.at(2 * 7 + 6)), quint8(0x80 | 0x60 | (1 << 1))); // WIDE1-1, repeated
    // Index 5 is WIDE4-4, which has neither the H bit nor the end bit.
    QCOMPARE(quint8(wire.at(5 * 7 + 6)), quint8(0x60 | (4 << 1) | 0));    // WIDE4-4, not yet

    const std::optional<Ax25Frame> back = Ax25Frame::decode(wire);
    QVERIFY(back);
    // The expected frame gets control 0x03, the UI control byte the decoded frame carries and the
    // built frame does not hold.
    QCOMPARE(*back, [&] {
        Ax25Frame g = f;
        g.control = 0x03;
        return g;
    }());
    // WIDE4-4 through WIDE8-8 still lack the H bit, so the frame counts as not yet arrived.
    QVERIFY(!back->arrived());
    Ax25Frame all = *back;
    for (Ax25Address &d : all.digipeaters)
        d.bit = true;
    QVERIFY(all.arrived());
    // The reply path lists the digipeaters in reverse order with every H bit cleared.
    const QList<Ax25Address> reply = all.replyPath();
    QCOMPARE(reply.size(), 8);
    QCOMPARE(reply.first().text(), QByteArray("WIDE8-8"));
    QCOMPARE(reply.last().text(), QByteArray("WIDE1-1"));
    QVERIFY(!reply.first().bit && !reply.last().bit);
}

void TestAx25Frame::brokenFrames_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("reason");
    const QByteArray addresses = hex(DemoFromN0call);
    // Each reason must match the decoder's text exactly, counts included.
    QTest::newRow("empty") << QByteArray() << "frame of 0 bytes ends inside address 1";
    QTest::newRow("half an address") << hex("88 8a 9a") << "frame of 3 bytes ends inside address 1";
    QTest::newRow("one address") << hex("88 8a 9a 9e 40 40 e1  03f0") << "only one address";
    QTest::newRow("no control field") << addresses << "no control field";
    // 0xc2 shifted right by one is a lower-case letter, which a call sign may not hold on the air.
    QTest::newRow("lower-case letter") << hex("c2 8a 9a 9e 40 40 e0  9c 60 86 82 98 98 63  03f0")
                                       << "address 1 holds a byte 0xc2 that is no call sign "
                                          "character";
    // The second byte is a space, so the error names the next byte: a character after a space is
    // rejected.
    QTest::newRow("space inside the call")
        << hex("88 40 9a 9e 40 40 e0  9c 60 86 82 98 98 63  03f0")
        << "address 1 holds a byte 0x9a that is no call sign character";
    // Six bytes of 0x40 are six shifted spaces, leaving no call at all.
    QTest::newRow("empty call") << hex("40 40 40 40 40 40 e0  9c 60 86 82 98 98 63  03f0")
                                << "address 1 has an empty call";
    // 0x89 has bit 0 set, the end-of-field bit, in the first byte of the call.
    QTest::newRow("extension bit inside a call")
        << hex("89 8a 9a 9e 40 40 e0  9c 60 86 82 98 98 63  03f0")
        << "address 1 ends inside its call";
    // The source ends with 0x62 (end bit clear), and only the ninth digipeater carries the end
    // bit, so the decoder meets a ninth one.
    QByteArray nine = hex("88 8a 9a 9e 40 40 e0  9c 60 86 82 98 98 62");
    for (int i = 0; i < 9; ++i)
        nine += hex(i == 8 ? "ae 92 88 8a 62 40 63" : "ae 92 88 8a 62 40 62");
    QTest::newRow("nine digipeaters") << nine + hex("03f0") << "more than 8 digipeaters";
    // With the source's end bit clear a third address is expected, but the 14 bytes end there.
    QTest::newRow("never-ending address field") << hex("88 8a 9a 9e 40 40 e0  9c 60 86 82 98 98 62")
                                                << "frame of 14 bytes ends inside "
                                                   "address 3";
    QTest::newRow("I frame without PID") << addresses + hex("00") << "I frame without PID";
    QTest::newRow("UI frame without PID") << addresses + hex("03") << "UI frame without PID";
    QTest::newRow("RR with information") << addresses + hex("01") + "x"
                                         << "RR frame carries 1 bytes of information";
    QTest::newRow("SABM with information") << addresses + hex("3f") + "xy"
                                           << "SABM frame carries 2 bytes of information";
    // MaxInfo plus one byte gives the 2049 bytes the reason reports.
    QTest::newRow("huge information field")
        << addresses + hex("03f0") + QByteArray(Ax25Frame::MaxInfo + 1, 'x')
        << "information field of 2049 bytes";
}

void TestAx25Frame::brokenFrames()
{
    QFETCH(QByteArray, wire);
    QFETCH(QString, reason);
    QString why;
    // decode returns an empty optional and writes its reason into why.
    QVERIFY(!Ax25Frame::decode(wire, &why));
    QCOMPARE(why, reason);
}

void TestAx25Frame::monitorLine()
{
    Ax25Frame f = baseFrame();
    f.destination = call("DX");
    f.type = Type::UI;
    Ax25Address wide = call("WIDE1-1");
    wide.bit = true;
    f.digipeaters << wide << call("WIDE2-1");
    // The CR inside the text must become a newline, the BEL a dot, and the trailing CR is dropped.
    f.info = "DX de N0CALL: 14025.0 K1ABC\r2nd\x07line\r";
    // The asterisk marks the digipeater whose H bit is set; C marks a command.
    QCOMPARE(monitorText(f),
             QByteArray("Fm N0CALL-1 To DX Via WIDE1-1*,WIDE2-1 <UI C>: DX de N0CALL: 14025.0 "
                        "K1ABC\n2nd.line"));
    Ax25Frame rr = baseFrame();
    rr.type = Type::RR;
    rr.command = false;
    rr.pf = true;
    rr.nr = 5;
    // A response with the F bit shows as R and F, followed by R5 for N(R).
    QCOMPARE(monitorText(rr), QByteArray("Fm N0CALL-1 To DEMO <RR R F R5>"));
}

// Runs without an application object: the codec only works on byte arrays.
QTEST_APPLESS_MAIN(TestAx25Frame)
#include "tst_ax25frame.moc"
