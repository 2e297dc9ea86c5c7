// Any bytes as a received AX.25 frame: the parser either refuses them with a reason or yields a
// frame whose encoding reads back as the same frame; and the frame, fed to a station that owns its
// destination, never breaks the station's link (any state, any sequence numbers).
#include "ax25station.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Quiet : Ax25Station::Output {
    void transmit(const Ax25Frame &frame) override
    {
        if (!Ax25Frame::decode(frame.encode()))
            std::abort(); // the station sends only frames that read back
    }
    void linkEvent(const Ax25Address &, const Ax25Address &, DataLink::Event) override {}
    void received(const Ax25Address &, const Ax25Address &, const QByteArray &) override {}
    bool isOwnCall(const Ax25Address &) const override { return true; }
    bool acceptsCall(const Ax25Address &) const override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    const std::optional<Ax25Frame> f = Ax25Frame::decode(bytes, &why);
    if (!f) {
        if (why.isEmpty())
            std::abort();
        return 0;
    }
    if (f->digipeaters.size() > Ax25Frame::MaxDigipeaters || f->info.size() > Ax25Frame::MaxInfo)
        std::abort();
    const std::optional<Ax25Frame> back = Ax25Frame::decode(f->encode());
    if (!back || !(*back == *f))
        std::abort();
    (void)monitorText(*f);

    // The same frame into a station with a link to its sender that is up and has sent a little.
    Quiet out;
    Ax25Station station({}, out);
    Ax25Frame sabm;
    sabm.destination = f->destination;
    sabm.source = f->source;
    sabm.type = Ax25Frame::Type::SABM;
    sabm.pf = true;
    station.receive(sabm.encode(), 0);
    station.send(f->destination, f->source, QByteArray(300, 'x'), 1);
    station.receive(bytes, 2);
    station.expire(1'000'000);
    for (const DataLink *l : station.links()) {
        if (l->queuedBytes() < 0)
            std::abort();
    }
    return 0;
}
