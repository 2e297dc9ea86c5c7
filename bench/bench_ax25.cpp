// How fast the packet engine's core works and how well its link uses a lossy channel: frames per
// second through the KISS and AX.25 codecs and through a pair of data links, and the channel time
// to move 100 kB at 1200 bd through a channel that loses 0, 10 and 30 % of the frames, against the
// ideal for the window and the packet length (every window sent back to back, one RR after each,
// nothing lost). Prints one line per measurement; run it on an otherwise quiet machine.
#include "ax25frame.h"
#include "kiss.h"
#include "simair.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

Ax25Frame iFrame(int paclen)
{
    Ax25Frame f;
    f.destination = *Ax25Address::fromText("DEMO-1");
    f.source = *Ax25Address::fromText("N0CALL-1");
    f.type = Ax25Frame::Type::I;
    f.ns = 3;
    f.nr = 5;
    f.info = QByteArray(paclen, 'x');
    if (paclen > 10)
        f.info[10] = char(0xC0); // one byte KISS must escape
    return f;
}

template <typename F> void rate(const char *what, int count, F body)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i)
        body(i);
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("%-44s %12.0f frames/s\n", what, count / s);
}

} // namespace

int main()
{
    const Ax25Frame frame = iFrame(128);
    const QByteArray ax25 = frame.encode();
    const QByteArray wire = kiss::dataFrame(0, ax25);
    volatile qsizetype sink = 0;

    rate("kiss encode, 128-byte I frame", 2'000'000,
         [&](int) { sink = sink + kiss::dataFrame(0, ax25).size(); });
    {
        QByteArray stream;
        for (int i = 0; i < 1000; ++i)
            stream += wire;
        kiss::Decoder d;
        QElapsedTimer t;
        t.start();
        qint64 frames = 0;
        for (int i = 0; i < 2000; ++i)
            frames += d.feed(stream).size();
        std::printf("%-44s %12.0f frames/s\n", "kiss decode, 128-byte I frames, 1000 a read",
                    frames / (double(t.nsecsElapsed()) / 1e9));
    }
    rate("ax25 encode, 128-byte I frame", 2'000'000,
         [&](int) { sink = sink + frame.encode().size(); });
    rate("ax25 decode, 128-byte I frame", 2'000'000,
         [&](int) { sink = sink + Ax25Frame::decode(ax25)->info.size(); });
    {
        // Two stations, no air time: the cost of the link state machines alone.
        SimAir air(0, 0);
        SimStation &a = air.add("N0CALL-1");
        SimStation &b = air.add("DEMO-1");
        a.station.connect(a.call, b.call, {}, 0);
        air.run(10);
        const QByteArray data(128 * 100'000, 'x');
        QElapsedTimer t;
        t.start();
        a.station.send(a.call, b.call, data, air.now);
        air.runUntil([&] { return b.got.size() == data.size(); }, 1'000'000'000);
        const double s = double(t.nsecsElapsed()) / 1e9;
        std::printf("%-44s %12.0f frames/s (%d frames both ways)\n",
                    "data link pair, 128-byte I frames + RRs", (a.sent.size() + b.sent.size()) / s,
                    int(a.sent.size() + b.sent.size()));
    }

    // 100 kB at 1200 bd, k 4, paclen 128, default timers.
    const DataLink::Params params;
    const qsizetype total = 100 * 1000;
    SimAir measure(1200);
    const qint64 iTime = measure.airTimeMs(iFrame(params.paclen).encode().size());
    Ax25Frame rr = iFrame(0);
    rr.type = Ax25Frame::Type::RR;
    const qint64 rrTime = measure.airTimeMs(rr.encode().size());
    const qint64 frames = (total + params.paclen - 1) / params.paclen;
    const qint64 windows = (frames + params.window - 1) / params.window;
    const qint64 ideal = frames * iTime + windows * rrTime;
    std::printf("100 kB at 1200 bd, k %d, paclen %d: ideal %.1f s (%lld I frames of %lld ms, "
                "%lld RRs of %lld ms)\n",
                params.window, params.paclen, ideal / 1000.0, frames, iTime, windows, rrTime);
    for (const double loss : {0.0, 0.10, 0.30}) {
        SimAir air(1200);
        air.lossShare = loss;
        SimStation &a = air.add("N0CALL-1");
        SimStation &b = air.add("DEMO-1");
        a.station.connect(a.call, b.call, {}, 0);
        air.runUntil([&] { return a.link() && a.link()->up(); }, 3'600'000);
        const qint64 start = air.now;
        a.station.send(a.call, b.call, QByteArray(total, 'x'), air.now);
        const bool done = air.runUntil([&] { return b.got.size() == total; }, 100 * 3'600'000LL);
        const qint64 took = air.now - start;
        std::printf("  loss %2.0f %%: %s in %7.1f s = %5.2f x ideal, %4d I frames sent (%lld "
                    "needed), %d polls, %d REJ, round trip %.1f s\n",
                    loss * 100, done ? "delivered" : "NOT delivered", took / 1000.0,
                    double(took) / ideal, a.sentOf(Ax25Frame::Type::I), frames,
                    a.sentOf(Ax25Frame::Type::RR), b.sentOf(Ax25Frame::Type::REJ),
                    a.link() ? a.link()->roundTripMs() / 1000.0 : 0.0);
    }
    return 0;
}
