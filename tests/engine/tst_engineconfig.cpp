// What the operator writes: port addresses, gateways and the engine's settings file, each with a
// clear message when it is wrong; and the line ends the gateway turns between the air and a TCP
// node, with a CR LF pair split between two reads.
#include "engineconfig.h"
#include "inifile.h"
#include "lineends.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each *_data slot fills the rows that QtTest runs through the slot of the same name without the
// suffix, once per row.
class TestEngineConfig : public QObject
{
    Q_OBJECT
private slots:
    void portAddresses_data();
    void portAddresses();
    void gateways_data();
    void gateways();
    void settingsFile();
    void lineEnds_data();
    void lineEnds();
};

void TestEngineConfig::portAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty: valid
    QTest::addColumn<QByteArray>("name");
    // With no "=NAME" part, the port's name is the whole address text as written.
    QTest::newRow("kiss-tcp") << "kiss-tcp:127.0.0.1:8001"
                              << "" << QByteArray("kiss-tcp:127.0.0.1:8001");
    // Everything after the second field's "=" becomes the name, spaces kept, and the host may be a
    // name rather than an IP address.
    QTest::newRow("named") << "kiss-tcp:localhost:8001=144.800 MHz 1200 Bd"
                           << "" << QByteArray("144.800 MHz 1200 Bd");
    QTest::newRow("IPv6 in brackets") << "kiss-tcp:[::1]:8001"
                                      << "" << QByteArray("kiss-tcp:[::1]:8001");
    QTest::newRow("serial") << "kiss-serial:/dev/ttyUSB0:9600"
                            << "" << QByteArray("kiss-serial:/dev/ttyUSB0:9600");
    QTest::newRow("simulated air") << "sim:127.0.0.1:9000"
                                   << "" << QByteArray("sim:127.0.0.1:9000");
    // The kind is matched without regard to case, yet the name keeps the text exactly as written,
    // capitals included.
    QTest::newRow("kind in capitals") << "KISS-TCP:host:1"
                                      << "" << QByteArray("KISS-TCP:host:1");
    // A failing row expects an empty name column, because QTEST in portAddresses only reads it
    // when parsing succeeded.
    QTest::newRow("unknown kind")
        << "agw:127.0.0.1:8000"
        << "port \"agw:127.0.0.1:8000\": unknown kind \"agw\"; write it as "
           "kiss-tcp:HOST:PORT, kiss-serial:DEVICE:BAUD or sim:HOST:PORT"
        << QByteArray();
    // Two fields instead of three give the general "write it as" message, not the unknown-kind
    // one.
    QTest::newRow("no port number")
        << "kiss-tcp:127.0.0.1"
        << "port \"kiss-tcp:127.0.0.1\": write it as kiss-tcp:HOST:PORT, "
           "kiss-serial:DEVICE:BAUD or sim:HOST:PORT"
        << QByteArray();
    // Zero is below the 1 to 65535 range, and the message quotes the offending field.
    QTest::newRow("port 0") << "kiss-tcp:h:0"
                            << "port \"kiss-tcp:h:0\": the TCP port must be 1 to 65535, not \"0\""
                            << QByteArray();
    QTest::newRow("no host") << "sim::9000"
                             << "port \"sim::9000\": no host" << QByteArray();
    // A non-numeric baud rate gets the same range message as an out-of-range one.
    QTest::newRow("baud not a number")
        << "kiss-serial:/dev/ttyS0:fast"
        << "port \"kiss-serial:/dev/ttyS0:fast\": the baud rate must be 50 to 4000000, not \"fast\""
        << QByteArray();
}

void TestEngineConfig::portAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString why;
    const std::optional<EngineConfig::Port> p = EngineConfig::parsePort(text, &why);
    // A row passes only if parsing succeeds exactly when the error column is empty.
    QCOMPARE(p.has_value(), error.isEmpty());
    // On success the error text must stay untouched and empty, not just be ignored.
    QCOMPARE(why, error);
    if (p)
        QTEST(p->name, "name");
}

void TestEngineConfig::gateways_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("valid") << "demo-1=127.0.0.1:9000"
                           << "";
    QTest::newRow("no call") << "=127.0.0.1:9000"
                             << "gateway \"=127.0.0.1:9000\": write it as CALL=HOST:PORT";
    // The slash makes the call fail the AX.25 form even though each part alone is letters and
    // digits.
    QTest::newRow("no AX.25 call")
        << "EA8/DL1ABC=h:1"
        << "gateway \"EA8/DL1ABC=h:1\": \"EA8/DL1ABC\" is no AX.25 call (1 to 6 letters and "
           "digits, SSID 0 to 15)";
    // 99999 does not fit the 1 to 65535 range of a quint16 port.
    QTest::newRow("bad port") << "DEMO=h:99999"
                              << "gateway \"DEMO=h:99999\": the TCP port must be 1 to 65535";
}

void TestEngineConfig::gateways()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString why;
    const std::optional<Gateway::Target> g = Gateway::parse(text, &why);
    QCOMPARE(g.has_value(), error.isEmpty());
    QCOMPARE(why, error);
    // Only the "valid" row parses, so its expected values are written here; "demo-1" must come out
    // as "DEMO-1".
    if (g) {
        QCOMPARE(g->call, QByteArray("DEMO-1"));
        QCOMPARE(g->host, QStringLiteral("127.0.0.1"));
        QCOMPARE(g->port, quint16(9000));
    }
}

void TestEngineConfig::settingsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rivaz.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // PORT2 is absent and PORT4 is malformed, so only PORT1 and PORT3 are expected to load, in
    // that order.
    f.write("[PORTS]\nPORT1=kiss-tcp:127.0.0.1:8001=VHF\nPORT3=sim:127.0.0.1:9000\n"
            "PORT4=bogus\n[GATEWAYS]\nGATEWAY1=DEMO-1=127.0.0.1:9000\n"
            "[AX25]\nPACLEN=200\nMAXFRAME=7\nT1=10\nT3=60\n[KISS]\nTXDELAY=25\n");
    f.close();
    IniFile ini(path);
    EngineConfig config;
    QStringList errors;
    // read returns false when any entry is bad, yet still keeps every good entry and reports each
    // bad one prefixed with its section and key.
    QVERIFY(!config.read(ini, &errors));
    QCOMPARE(errors, QStringList{"[PORTS] PORT4: port \"bogus\": write it as kiss-tcp:HOST:PORT, "
                                 "kiss-serial:DEVICE:BAUD or sim:HOST:PORT"});
    QCOMPARE(config.ports.size(), 2);
    QCOMPARE(config.ports.at(0).name, QByteArray("VHF"));
    QCOMPARE(config.ports.at(1).address.kind, PortAddress::Kind::SimulatedAir);
    QCOMPARE(config.gateways.size(), 1);
    QCOMPARE(config.link.paclen, 200);
    QCOMPARE(config.link.window, 7);
    // The file says T1=10 and the test expects 5000 ms, whereas T3=60 is expected as 60000 ms.
    QCOMPARE(config.link.initialRoundTripMs, qint64(5000));
    QCOMPARE(config.link.idleCheckMs, qint64(60000));
    QCOMPARE(config.kiss.txDelay, 25);
    // PERSISTENCE is not in the file, so this is the value left when the key is missing.
    QCOMPARE(config.kiss.persistence, 63);
    // The values read pass check even though read reported an error for PORT4.
    QVERIFY(config.check(&errors));

    // Both fields are put out of range at once to show that check reports every problem, not just
    // the first.
    config.link.window = 8;
    config.link.paclen = 0;
    errors.clear();
    QVERIFY(!config.check(&errors));
    // The paclen message comes before the window message, and each quotes the bad value.
    QCOMPARE(errors, (QStringList{"paclen must be 1 to 256, not 0",
                                  "the window (maxframe) must be 1 to 7, not 8"}));
}

void TestEngineConfig::lineEnds_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("toPacket");
    QTest::addColumn<QByteArray>("toNetwork");
    // The CR ends the first read and the LF starts the second, so toPacket must remember the CR
    // across calls to avoid a second CR: "a\r" plus "\nb\n" gives "a\rb\r".
    QTest::newRow("CR LF split") << QByteArray("a\r") << QByteArray("\nb\n") << QByteArray("a\rb\r")
                                 << QByteArray("a\nb\n");
    // A CR not followed by LF is a line end by itself: kept toward the packet side, turned into LF
    // toward the network.
    QTest::newRow("CR alone") << QByteArray("a\rb\r") << QByteArray("c") << QByteArray("a\rb\rc")
                              << QByteArray("a\nb\nc");
    // Each bare LF is one line end, so two LFs become two CRs.
    QTest::newRow("LF alone") << QByteArray("a\n") << QByteArray("\n") << QByteArray("a\r\r")
                              << QByteArray("a\n\n");
    // Only an LF straight after a CR is absorbed: CR, CR, LF counts as two line ends, not three.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r") << QByteArray("\n") << QByteArray("a\r\r")
                              << QByteArray("a\n\n");
}

void TestEngineConfig::lineEnds()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    // Separate objects per direction, so the CR remembered by one never affects the other.
    LineEnds up, down;
    QByteArray packet = up.toPacket(first);
    packet += up.toPacket(second);
    QByteArray network = down.toNetwork(first);
    network += down.toNetwork(second);
    QTEST(packet, "toPacket");
    QTEST(network, "toNetwork");
}

QTEST_APPLESS_MAIN(TestEngineConfig)
#include "tst_engineconfig.moc"
