// The KISS devices against a TNC played by the test: over TCP (a server in the test) and over a
// serial line (a pseudo-terminal pair, the test holding the master side). Parameters are sent on
// opening, frames go both ways, garbage and a TNC that vanishes mid-frame are reported and the
// device opens again; a serial device that does not exist gives a clear error and nothing else.
#include "kissserialdevice.h"
#include "kisstcpdevice.h"
#include "spin.h"

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// TXDELAY 30, persistence 63, slot time 10 on port 0, as a port sends them when it opens.
const QByteArray Parameters = hex("c0011ec0 c0023fc0 c0030ac0");

// The master side of a pseudo-terminal: what the device writes arrives here, and what the test
// writes the device reads.
struct PseudoTerminal {
    int master = -1;
    int slave = -1;
    QString slaveName;
    QByteArray got;
    std::unique_ptr<QSocketNotifier> notifier;

    PseudoTerminal()
    {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        slaveName = QString::fromLocal8Bit(name);
        termios t{};
        tcgetattr(master, &t);
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        notifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { drain(); });
    }
    ~PseudoTerminal() { closeMaster(); }
    void drain()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                return;
            got.append(buffer, n);
        }
    }
    void write(const QByteArray &bytes)
    {
        QCOMPARE(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void closeMaster()
    {
        notifier.reset();
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
        master = slave = -1;
    }
};

} // namespace

class TestKissDevice : public QObject
{
    Q_OBJECT
private slots:
    void tcpTncBothWays();
    void tcpTncGoneMidFrameAndBack();
    void tcpGarbageIsReportedNotDelivered();
    void tcpTncNotThere();
    void serialTncBothWays();
    void serialDeviceThatDoesNotExist();
};

void TestKissDevice::tcpTncBothWays()
{
    QTcpServer tnc;
    QVERIFY(tnc.listen(QHostAddress::LocalHost, 0));
    KissTcpDevice device(QStringLiteral("127.0.0.1"), tnc.serverPort(), {});
    QSignalSpy frames(&device, &KissDevice::frameReceived);
    QSignalSpy problems(&device, &KissDevice::problem);
    QVERIFY(!device.sendFrame("too early"));
    device.start();
    QVERIFY(tnc.waitForNewConnection(5000));
    QTcpSocket *peer = tnc.nextPendingConnection();
    QByteArray got;
    QVERIFY(spinUntil([&] {
        got += peer->readAll();
        return got.size() >= Parameters.size() && device.isUp();
    }));
    QCOMPARE(got.toHex(' '), Parameters.toHex(' '));
    QVERIFY(device.sendFrame(hex("c0db41")));
    QVERIFY(spinUntil([&] {
        got += peer->readAll();
        return got.size() > Parameters.size();
    }));
    QCOMPARE(got.mid(Parameters.size()).toHex(' '), QByteArray("c0 00 db dc db dd 41 c0"));
    // Frames from the TNC, split anywhere; a frame of another KISS port is not ours.
    peer->write(hex("c000aa"));
    peer->flush();
    QTest::qWait(20);
    peer->write(hex("dbdcbbc0c010ccc0c000ddc0"));
    QVERIFY(spinUntil([&] { return frames.size() == 2; }));
    QCOMPARE(frames.at(0).at(0).toByteArray(), hex("aac0bb"));
    QCOMPARE(frames.at(1).at(0).toByteArray(), hex("dd"));
    QCOMPARE(problems.size(), 0);
}

// The TNC goes away in the middle of a frame: the port goes down with a clear word, the half frame
// never joins what comes later, and the device opens again by itself.
void TestKissDevice::tcpTncGoneMidFrameAndBack()
{
    QTcpServer tnc;
    QVERIFY(tnc.listen(QHostAddress::LocalHost, 0));
    KissTcpDevice device(QStringLiteral("127.0.0.1"), tnc.serverPort(), {});
    device.setReconnectMs(100);
    QSignalSpy frames(&device, &KissDevice::frameReceived);
    QSignalSpy problems(&device, &KissDevice::problem);
    QSignalSpy up(&device, &KissDevice::upChanged);
    device.start();
    QVERIFY(tnc.waitForNewConnection(5000));
    QTcpSocket *first = tnc.nextPendingConnection();
    QVERIFY(spinUntil([&] { return device.isUp(); }));
    first->write(hex("c0004142"));
    first->flush();
    QTest::qWait(50);
    first->close();
    QVERIFY(spinUntil([&] { return !device.isUp(); }));
    QCOMPARE(problems.size(), 1);
    const QString text = problems.at(0).at(0).toString();
    QVERIFY2(text.contains(QLatin1String("KISS over TCP at 127.0.0.1")) &&
                 text.contains(QLatin1String("in the middle of a frame, which is dropped")) &&
                 text.contains(QLatin1String("trying again in 0.1 s")),
             qPrintable(text));
    QVERIFY(!device.sendFrame("while down"));
    QVERIFY(spinUntil([&] { return tnc.hasPendingConnections(); }, 5000));
    QTcpSocket *second = tnc.nextPendingConnection();
    QVERIFY(spinUntil([&] { return device.isUp(); }));
    second->write(hex("43c0c0004445c0"));
    QVERIFY(spinUntil([&] { return frames.size() == 1; }));
    QCOMPARE(frames.at(0).at(0).toByteArray(), QByteArray("DE"));
    QCOMPARE(up.size(), 3); // up, down, up
}

void TestKissDevice::tcpGarbageIsReportedNotDelivered()
{
    QTcpServer tnc;
    QVERIFY(tnc.listen(QHostAddress::LocalHost, 0));
    KissTcpDevice device(QStringLiteral("127.0.0.1"), tnc.serverPort(), {});
    QSignalSpy frames(&device, &KissDevice::frameReceived);
    QSignalSpy problems(&device, &KissDevice::problem);
    device.start();
    QVERIFY(tnc.waitForNewConnection(5000));
    QTcpSocket *peer = tnc.nextPendingConnection();
    QVERIFY(spinUntil([&] { return device.isUp(); }));
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 7919) & 0xFF);
    peer->write(garbage + hex("c0c0") + hex("c00041c0"));
    QVERIFY(
        spinUntil([&] { return !frames.isEmpty() && frames.last().at(0).toByteArray() == "A"; }));
    QVERIFY(problems.size() >= 1);
    QVERIFY(problems.size() <= 2); // told once a second at most, not once a frame
    QVERIFY2(problems.first().at(0).toString().startsWith(QLatin1String("KISS: ")),
             qPrintable(problems.first().at(0).toString()));
    QVERIFY(device.isUp());
}

void TestKissDevice::tcpTncNotThere()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    KissTcpDevice device(QStringLiteral("127.0.0.1"), port, {});
    QSignalSpy problems(&device, &KissDevice::problem);
    QSignalSpy up(&device, &KissDevice::upChanged);
    device.start();
    QVERIFY(spinUntil([&] { return !problems.isEmpty(); }));
    QCOMPARE(problems.first().at(0).toString(),
             QStringLiteral("KISS over TCP at 127.0.0.1:%1: Connection refused; trying again in "
                            "10 s")
                 .arg(port));
    QCOMPARE(up.size(), 0);
}

void TestKissDevice::serialTncBothWays()
{
    PseudoTerminal pty;
    QVERIFY(!pty.slaveName.isEmpty());
    KissSerialDevice device(pty.slaveName, 9600, {});
    QSignalSpy frames(&device, &KissDevice::frameReceived);
    QSignalSpy problems(&device, &KissDevice::problem);
    device.start();
    QVERIFY2(spinUntil([&] { return device.isUp() || !problems.isEmpty(); }),
             "the device neither opened nor failed");
    QVERIFY2(device.isUp(),
             problems.isEmpty() ? "" : qPrintable(problems.first().at(0).toString()));
    QVERIFY(spinUntil([&] { return pty.got.size() >= Parameters.size(); }));
    QCOMPARE(pty.got.toHex(' '), Parameters.toHex(' '));
    QVERIFY(device.sendFrame(hex("01c002")));
    QVERIFY(spinUntil([&] { return pty.got.size() > Parameters.size(); }));
    QVERIFY(spinUntil(
        [&] { return pty.got.endsWith(char(0xC0)) && pty.got.size() >= Parameters.size() + 7; }));
    QCOMPARE(pty.got.mid(Parameters.size()).toHex(' '), QByteArray("c0 00 01 db dc 02 c0"));
    pty.write(hex("c0000102dbddc0"));
    QVERIFY(spinUntil([&] { return frames.size() == 1; }));
    QCOMPARE(frames.at(0).at(0).toByteArray(), hex("0102db"));
    QCOMPARE(problems.size(), 0);
}

void TestKissDevice::serialDeviceThatDoesNotExist()
{
    KissSerialDevice device(QStringLiteral("/dev/no-such-tnc"), 9600, {});
    QSignalSpy problems(&device, &KissDevice::problem);
    QSignalSpy up(&device, &KissDevice::upChanged);
    device.start();
    device.setReconnectMs(50);
    QVERIFY(spinUntil([&] { return !problems.isEmpty(); }));
    const QString text = problems.first().at(0).toString();
    QVERIFY2(text.startsWith(QLatin1String("KISS TNC on /dev/no-such-tnc at 9600 Bd: ")) &&
                 text.endsWith(QLatin1String("; trying again in 0.05 s")),
             qPrintable(text));
    // It keeps trying, without saying the same again at every try.
    QTest::qWait(300);
    QCOMPARE(problems.size(), 1);
    QVERIFY(!device.isUp());
    QVERIFY(!device.sendFrame("x"));
    QCOMPARE(up.size(), 0);
}

QTEST_GUILESS_MAIN(TestKissDevice)
#include "tst_kissdevice.moc"
