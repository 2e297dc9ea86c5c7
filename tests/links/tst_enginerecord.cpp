// Engine records byte for byte: the 'M' and 'V' layouts, callsign fields, the little-endian text
// length, and the re-announcer that builds them for spots.
#include "enginerecord.h"
#include "radiocalls.h"
#include "spotreannouncer.h"

#include <QTest>

namespace {

QByteArray call10(const QByteArray &call)
{
    return call + QByteArray(10 - call.size(), '\0');
}

struct RecordingEngine : EnginePort {
    QByteArrayList records;
    void poke(const QByteArray &record) override { records << record; }
};

} // namespace

class TestEngineRecord : public QObject
{
    Q_OBJECT

private slots:
    void bytes_data()
    {
        QTest::addColumn<char>("kind");
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArrayList>("digipeaters");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("M direct") << 'M' << 1 << QByteArray("XQ7VUX-12") << QByteArrayList{}
                                  << QByteArray("hi\r")
                                  << QByteArray("M\x01") + call10("XQ7VUX-12") + call10("DX") +
                                         QByteArray("\x03\x00hi\r\x00", 6);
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
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
        // The engine is told the data size: text + 25, or text + 10k + 26 for 'V'.
        const qsizetype k = kind == 'V' ? digipeaters.size() : 0;
        QCOMPARE(bytes.size(), text.size() + (kind == 'V' ? 10 * k + 26 : 25));
    }

    void reannouncerPicksTheKind()
    {
        RecordingEngine engine;
        RadioCalls calls;
        calls.myCall = "XQ7VUX-12";
        SpotReannouncer announcer(&engine, calls);
        announcer.announce(0, {}, "DX de G0AAA: ...\r");
        announcer.announce(1, {"RELAY"}, "DX de G0AAA: ...\r");
        QCOMPARE(engine.records.size(), 2);
        QCOMPARE(engine.records.at(0).left(24), QByteArray("M\x00", 2) + call10("XQ7VUX-12") +
                                                    call10("DX") + QByteArray("\x11\x00", 2));
        QCOMPARE(engine.records.at(1).left(35), QByteArray("V\x01") + call10("XQ7VUX-12") +
                                                    call10("DX") + QByteArray("\x11\x00\x01", 3) +
                                                    call10("RELAY"));
    }
};

QTEST_GUILESS_MAIN(TestEngineRecord)
#include "tst_enginerecord.moc"
