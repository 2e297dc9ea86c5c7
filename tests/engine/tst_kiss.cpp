// The KISS codec: escaping, the type byte (port nibble, command), parameter frames, and the
// decoder fed any split of its input, garbage and broken frames included.
#include "kiss.h"

#include <QTest>

using kiss::Frame;

// Registers Frame with Qt's type system so it can be used as a column type in
// decodesEveryEncodedFrame_data.
Q_DECLARE_METATYPE(kiss::Frame)

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
} // namespace

class TestKiss : public QObject
{
    Q_OBJECT
private slots:
    void encodes_data();
    void encodes();
    void parameterFrames();
    void decodesEveryEncodedFrame_data();
    void decodesEveryEncodedFrame();
    void decodesAnySplit();
    void dropsBrokenFrames_data();
    void dropsBrokenFrames();
    void skipsTextBeforeTheFirstFend();
    void resetForgetsAHalfFrame();
};

void TestKiss::encodes_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("wire");
    // On the wire this is FEND (c0), the type byte, the escaped payload, then FEND again.
    QTest::newRow("plain data, port 0") << 0 << 0 << QByteArray("AB") << hex("c0004142c0");
    // The port goes in the high nibble of the type byte: port 3 with command 0 gives 0x30.
    QTest::newRow("port 3 in the high nibble") << 3 << 0 << QByteArray("A") << hex("c03041c0");
    QTest::newRow("port 15") << 15 << 0 << QByteArray("A") << hex("c0f041c0");
    // A payload FEND becomes FESC TFEND (db dc).
    QTest::newRow("FEND escaped") << 0 << 0 << hex("c0") << hex("c000dbdcc0");
    // A payload FESC becomes FESC TFESC (db dd).
    QTest::newRow("FESC escaped") << 0 << 0 << hex("db") << hex("c000dbddc0");
    // dc and dd are special only after FESC, so alone they pass through unchanged.
    QTest::newRow("TFEND and TFESC alone stay") << 0 << 0 << hex("dcdd") << hex("c000dcddc0");
    // Only the db is escaped: db dc becomes db dd dc, which a decoder must not read back as a
    // FEND.
    QTest::newRow("escape pair") << 0 << 0 << hex("dbdc") << hex("c000dbdddcc0");
    // Even an empty payload keeps its type byte: port 1 gives c0 10 c0.
    QTest::newRow("empty data frame") << 1 << 0 << QByteArray() << hex("c010c0");
    // The Return command gives the type byte ff regardless of the port number.
    QTest::newRow("return leaves KISS") << 0 << int(kiss::Return) << QByteArray() << hex("c0ffc0");
}

void TestKiss::encodes()
{
    QFETCH(int, port);
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, wire);
    // Comparing as hex text makes a failure print readable bytes.
    QCOMPARE(kiss::encode({quint8(port), quint8(command), payload}).toHex(), wire.toHex());
}

void TestKiss::parameterFrames()
{
    // The command sits in the low nibble and the value is one byte: TxDelay on port 0 with 50
    // gives type 01 and value 0x32.
    QCOMPARE(kiss::parameterFrame(0, kiss::TxDelay, 50).toHex(), QByteArray("c00132c0"));
    QCOMPARE(kiss::parameterFrame(1, kiss::Persistence, 63).toHex(), QByteArray("c0123fc0"));
    QCOMPARE(kiss::parameterFrame(2, kiss::SlotTime, 10).toHex(), QByteArray("c0230ac0"));
    // A value that is FEND itself is escaped like data.
    QCOMPARE(kiss::parameterFrame(0, kiss::TxDelay, 0xC0).toHex(), QByteArray("c001dbdcc0"));
}

void TestKiss::decodesEveryEncodedFrame_data()
{
    QTest::addColumn<Frame>("frame");
    QByteArray all;
    // All 256 byte values, so every escape path is crossed in one frame.
    for (int i = 0; i < 256; ++i)
        all += char(i);
    QTest::newRow("every byte value") << Frame{0, kiss::Data, all};
    QTest::newRow("only specials") << Frame{5, kiss::Data, hex("c0dbc0dbdcdd")};
    QTest::newRow("parameter on port 9") << Frame{9, kiss::SlotTime, hex("0a")};
    // This frame is MaxPayload bytes, every one of them a FEND, so it is twice that long on the
    // wire yet must decode without error; the length limit therefore counts decoded bytes.
    QTest::newRow("longest") << Frame{0, kiss::Data, QByteArray(kiss::MaxPayload, char(0xC0))};
}

void TestKiss::decodesEveryEncodedFrame()
{
    QFETCH(Frame, frame);
    kiss::Decoder d;
    const QList<Frame> out = d.feed(kiss::encode(frame));
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first(), frame);
    QCOMPARE(d.errors(), 0);
    // After the closing FEND nothing stays buffered.
    QCOMPARE(d.buffered(), 0);
}

// Three frames cut at every pair of points come out the same, in order.
void TestKiss::decodesAnySplit()
{
    const QList<Frame> frames{
        {0, kiss::Data, hex("01c002")}, {1, kiss::Data, hex("db")}, {0, kiss::TxDelay, hex("1e")}};
    QByteArray wire;
    for (const Frame &f : frames)
        wire += kiss::encode(f);
    // The first frame encodes to c0 00 01 db dc 02 c0, 7 bytes, so offset 7 falls right after its
    // closing FEND.
    wire.insert(7, hex("c0c0")); // back-to-back FENDs between frames are no frames
    // a and b run up to the full size, so empty pieces at either end are tried too.
    for (qsizetype a = 0; a <= wire.size(); ++a) {
        for (qsizetype b = a; b <= wire.size(); ++b) {
            kiss::Decoder d;
            QList<Frame> out;
            // This overload of feed appends to out, so the frames from all three pieces collect in
            // one list.
            d.feed(QByteArrayView(wire).first(a), out);
            d.feed(QByteArrayView(wire).sliced(a, b - a), out);
            d.feed(QByteArrayView(wire).sliced(b), out);
            QCOMPARE(out, frames);
            QCOMPARE(d.errors(), 0);
        }
    }
}

void TestKiss::dropsBrokenFrames_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FESC then a plain byte")
        << hex("c0004142db41c0") << 1 << "FESC followed by 0x41, not TFEND or TFESC";
    QTest::newRow("FESC right before FEND")
        << hex("c00041dbc0") << 1 << "frame ends inside an escape";
    // A payload five bytes over MaxPayload must be dropped with one error.
    QTest::newRow("too long") << hex("c000") + QByteArray(kiss::MaxPayload + 5, 'x') + hex("c0")
                              << 1 << "frame longer than 2200 bytes";
    // Errors are counted per frame: after the first bad escape the frame is dropped, so the second
    // (0x42) neither adds a count nor replaces the reason.
    QTest::newRow("two bad escapes in one frame count once") << hex("c000db41db42c0") << 1
                                                             << "FESC followed by 0x41, not "
                                                                "TFEND or TFESC";
}

void TestKiss::dropsBrokenFrames()
{
    QFETCH(QByteArray, wire);
    QFETCH(int, errors);
    QFETCH(QString, reason);
    kiss::Decoder d;
    const Frame good{0, kiss::Data, QByteArray("after")};
    // The good frame after the broken one shows the decoder picks up again at the next FEND.
    const QList<Frame> out = d.feed(wire + kiss::encode(good));
    // The broken frame is gone, the next one is whole.
    QCOMPARE(out, QList<Frame>{good});
    QCOMPARE(d.errors(), errors);
    QCOMPARE(d.lastError(), reason);
    // Even after an oversized frame, the buffer never grows beyond MaxPayload + 1 bytes.
    QVERIFY(d.buffered() <= kiss::MaxPayload + 1);
}

void TestKiss::skipsTextBeforeTheFirstFend()
{
    kiss::Decoder d;
    // Bytes before the first FEND are skipped quietly, with no error counted.
    const QList<Frame> out = d.feed(QByteArray("cmd:KISS ON\r\n") + hex("c00041c0"));
    QCOMPARE(out, (QList<Frame>{{0, kiss::Data, QByteArray("A")}}));
    QCOMPARE(d.errors(), 0);
}

// A TNC that goes away mid-frame leaves half a frame: reset drops it, and the half never joins
// what the next connection sends.
void TestKiss::resetForgetsAHalfFrame()
{
    kiss::Decoder d;
    QVERIFY(d.feed(hex("c0004142")).isEmpty());
    // reset returns true only when it dropped buffered bytes, so the second call returns false.
    QVERIFY(d.reset());
    QVERIFY(!d.reset());
    // The leading 43 and its FEND are dropped, and the back-to-back FENDs make no frame, so only
    // "DE" comes out.
    const QList<Frame> out = d.feed(hex("43c0c0004445c0"));
    QCOMPARE(out, (QList<Frame>{{0, kiss::Data, QByteArray("DE")}}));
}

QTEST_APPLESS_MAIN(TestKiss)
#include "tst_kiss.moc"
