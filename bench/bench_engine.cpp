// How fast the packet-engine link moves records over the conversation layer on one machine: record
// pokes to rivaz's engine on simulated air (one at a time, each answered before the next), advise
// records from it (hot and acknowledged item by item), and the frame reader alone. Prints one line
// per measurement; run it on an otherwise quiet machine.
#include "connectioncontroller.h"
#include "conversationwire.h"
#include "enginenames.h"
#include "enginerecord.h"
#include "fakes.h"
#include "inifile.h"
#include "packetenginelink.h"
#include "radiocalls.h"
#include "runtimedir.h"
#include "simulatedengine.h"
#include "spin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

struct CountingTerminal : Terminal {
    qint64 bytes = 0;
    void appendText(QByteArrayView text) override { bytes += text.size(); }
    void connectionStarted() override {}
    void endOpenLine() override {}
};

constexpr int Patience = 60000; // ms; a bench run waits longer than a test would

// A link set up against the engine, with its own settings and calls.
struct Bench {
    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("DORIVIDE.INI"))};
    FakeClock clock;
    ConnectionController controller{{&clock, nullptr, nullptr, nullptr, nullptr, &settings}};
    CountingTerminal terminal;
    RadioCalls calls{0, "N0CALL-1", "CLUSTER"};
    SimulatedEngine sim;
    std::unique_ptr<PacketEngineLink> link;

    bool start(int speed)
    {
        settings.write(keys::Speed, QByteArray::number(speed));
        controller.setUp(false);
        if (!sim.start())
            return false;
        link = std::make_unique<PacketEngineLink>(
            PacketEngineLink::Ports{&controller, &terminal, nullptr, &settings, &calls}, true);
        link->setUp();
        return spinUntil([this] { return link->setUpFinished(); }, Patience) && link->monitorOpen();
    }
};

void pokes()
{
    Bench b;
    if (!b.start(1)) {
        std::printf("pokes: no engine\n");
        return;
    }
    constexpr int Rounds = 5;
    const int perRound = int(PacketEngineLink::MaxQueued);
    QElapsedTimer t;
    t.start();
    for (int round = 0; round < Rounds; ++round) {
        for (int i = 0; i < perRound; ++i)
            b.link->send({}, "SH/DX\r", 'D');
        if (!spinUntil([&] { return b.link->queuedRecords() == 0; }, Patience)) {
            std::printf("pokes: stalled\n");
            return;
        }
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    std::printf("record pokes, each answered before the next: %.0f records/s (%d in %.3f s)\n",
                Rounds * perRound / seconds, Rounds * perRound, seconds);
}

void advise(int speed)
{
    Bench b;
    if (!b.start(speed)) {
        std::printf("advise: no engine\n");
        return;
    }
    constexpr int Count = 10000; // the engine holds back at most 10000 for acknowledgement
    InboundRecord r;
    r.kind = 'D';
    r.source = "CLUSTER";
    r.text = QByteArray(126, 'x') + "\r";
    const QByteArray record = r.encode();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Count; ++i)
        b.sim.sendRaw(engine::InfoData, record);
    const qint64 expected = qint64(Count) * r.text.size();
    if (!spinUntil([&] { return b.terminal.bytes >= expected; }, Patience)) {
        std::printf("advise: stalled at %lld bytes\n", static_cast<long long>(b.terminal.bytes));
        return;
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    std::printf("advise records of 127 bytes, %s: %.0f records/s (%d in %.3f s)\n",
                speed ? "hot link (SPEED 1)" : "acknowledged (SPEED 0)", Count / seconds, Count,
                seconds);
}

void frames()
{
    wire::Message m;
    m.type = wire::Type::Advise;
    m.item = engine::InfoData;
    m.data = QByteArray(143, 'x');
    QByteArray stream;
    constexpr int Count = 200000;
    for (int i = 0; i < Count; ++i)
        stream += wire::encode(m);
    QElapsedTimer t;
    t.start();
    wire::FrameReader reader;
    int got = 0;
    for (qsizetype at = 0; at < stream.size(); at += 65536) {
        reader.feed(QByteArrayView(stream).sliced(at, qMin(qsizetype(65536), stream.size() - at)));
        wire::Message out;
        while (reader.next(out) == wire::FrameReader::Result::Message)
            ++got;
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    std::printf("frame reader: %.0f frames/s, %.0f MB/s (%d frames)\n", got / seconds,
                double(stream.size()) / seconds / 1e6, got);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The engine's socket in a directory of this run only.
    const PrivateRuntimeDir runtime;
    pokes();
    advise(1);
    advise(0);
    frames();
    return 0;
}
