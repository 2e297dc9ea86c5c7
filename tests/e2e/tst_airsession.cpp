// scripts/run-air.sh in short, headless, with loss: the programs it starts (the demo node, kissair
// losing a share of the frames, a rivaz gateway engine bridging DEMO-1 to the node, and the rivaz
// engine of the client) run as processes on loopback, and the client's Session in radio mode
// talks to its engine in a private runtime directory. Through the air: the login, the node's
// spots decoded, SH/DX answered, and the client's beacon heard by the far engine, whose console
// says so. Time runs on a fake clock for the client; the programs run on their own.
#include "clustercommands.h"
#include "radiosessionrig.h"
#include "spin.h"
#include "texts.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int Flood = 3;        // spots the node sends right after the login
constexpr int Patience = 90000; // ms; the air is slow and loses frames
const QByteArray MyCall = "N0CALL-1";

// A TCP port nobody listens on just now.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool listening(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// One of the programs, its console kept.
struct Program {
    QProcess process;
    QByteArray console;

    Program(const QString &path, const QStringList &arguments)
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyRead, [this] { console += process.readAll(); });
        process.start(path, arguments);
    }
    ~Program()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(1000);
    }
};

struct AirRig : RadioSessionRig {
    quint16 nodePort = freePort();
    quint16 airPort = freePort();
    std::vector<std::unique_ptr<Program>> programs;
    Program *air = nullptr;
    Program *gateway = nullptr;

    AirRig() : RadioSessionRig(MyCall, 0, "N0CALL-1 beacon over the air\r\n")
    {
        settings.write(keys::BeaconEvery, "60");
    }
    ~AirRig()
    {
        session.reset();
        programs.clear();
    }
    Program *run(const char *path, const QStringList &arguments)
    {
        programs.push_back(std::make_unique<Program>(QString::fromLocal8Bit(path), arguments));
        return programs.back().get();
    }
    // The programs of run-air.sh, each started once the one it needs listens.
    bool startPrograms(int lossPercent)
    {
        const QString airAddress = QStringLiteral("kiss-tcp:127.0.0.1:%1").arg(airPort);
        run(DEMONODE_PROGRAM,
            {QStringLiteral("--port"), QString::number(nodePort), QStringLiteral("--rate"),
             QStringLiteral("0"), QStringLiteral("--flood"), QString::number(Flood)});
        air = run(KISSAIR_PROGRAM,
                  {QStringLiteral("--port"), QString::number(airPort), QStringLiteral("--baud"),
                   QStringLiteral("9600"), QStringLiteral("--loss"), QString::number(lossPercent)});
        if (!spinUntil([&] { return listening(nodePort) && listening(airPort); }))
            return false;
        // Short timers: the test's air is fast, and a lost frame should not cost seconds.
        const QStringList quick{QStringLiteral("--t1"), QStringLiteral("1"), QStringLiteral("--t2"),
                                QStringLiteral("50")};
        gateway =
            run(RIVAZ_PROGRAM, QStringList{QStringLiteral("--no-client"), QStringLiteral("--port"),
                                           airAddress, QStringLiteral("--gateway"),
                                           QStringLiteral("DEMO-1=127.0.0.1:%1").arg(nodePort)} +
                                   quick);
        run(RIVAZ_PROGRAM, QStringList{QStringLiteral("--port"),
                                       airAddress + QStringLiteral("=144.800 MHz (kissair)")} +
                               quick);
        const QString socket =
            runtime.dir.filePath(QStringLiteral("dzconv-xq7vux-packet-engine-server"));
        return spinUntil([&] { return QFile::exists(socket); });
    }
    QByteArray consoles() const
    {
        QByteArray all;
        for (const auto &p : programs)
            all += p->console;
        return all;
    }
};

} // namespace

class TestAirSession : public QObject
{
    Q_OBJECT

private slots:
    void loginSpotsCommandsAndBeaconOverALossyChannel()
    {
        AirRig r;
        QVERIFY2(r.startPrograms(10), r.consoles().constData());
        QVERIFY(r.startSession());
        QVERIFY(r.fakes.linkBoxes.messages.isEmpty());
        QCOMPARE(r.session->radioPortNames(), QByteArrayList{"144.800 MHz (kissair)"});

        r.tickAt(31);
        r.tickAt(34); // the connect request goes out over the air
        QVERIFY2(spinUntil([&] { return r.ctl().connSubState() == conn::ConnectScript; }, Patience),
                 r.consoles().constData());
        QVERIFY(r.fakes.terminal.all().contains("*** CONNECTED With Station DEMO-1"));
        r.tickAt(37); // the script answers login:
        QVERIFY2(spinUntil([&] { return r.session->spotStore().count() == Flood; }, Patience),
                 r.fakes.terminal.all().constData());
        QCOMPARE(r.ctl().connSubState(), int(conn::Online));
        QVERIFY(r.fakes.terminal.all().contains("N0CALL de DEMO-1"));

        const qsizetype before = r.fakes.terminal.all().size();
        r.session->commands().askDxList();
        QVERIFY(r.fakes.commandBoxes.messages.isEmpty());
        QVERIFY(spinUntil([&] { return r.fakes.terminal.all().mid(before).contains("dxdemo >"); },
                          Patience));

        // The far engine hears the beacon and tells its console. The beacon is an unproto frame
        // that the channel may lose like any other: it goes out every minute until one is heard.
        const auto heard = [&] {
            return r.gateway->console.contains(
                       "Fm N0CALL-1 To BEACON <UI C>: N0CALL-1 beacon over the air") &&
                   r.gateway->console.contains("heard N0CALL-1");
        };
        for (qint64 t = 100; t < 1000 && !heard(); t += 61) {
            r.tickAt(t);
            spinUntil(heard, 5000);
        }
        QVERIFY2(heard(), r.gateway->console.constData());
        QVERIFY(r.fakes.linkBoxes.messages.isEmpty());
        // And the channel did lose frames on the way.
        QVERIFY(r.air->console.contains("reception(s) lost"));
    }
};

QTEST_GUILESS_MAIN(TestAirSession)
#include "tst_airsession.moc"
