// Any byte stream from a TNC, cut into reads at points the input chooses: the KISS decoder never
// holds more than one frame, never yields a frame longer than its limit, and every frame it yields
// encodes to bytes that decode to the same frame.
#include "kiss.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype step = qsizetype(data[0]) + 1;
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    kiss::Decoder decoder(512);
    for (qsizetype at = 0; at < stream.size(); at += step) {
        const QList<kiss::Frame> frames =
            decoder.feed(stream.sliced(at, qMin(step, stream.size() - at)));
        for (const kiss::Frame &f : frames) {
            if (f.payload.size() > 512)
                std::abort();
            kiss::Decoder again;
            const QList<kiss::Frame> back = again.feed(kiss::encode(f));
            if (back.size() != 1 || !(back.first() == f) || again.errors() != 0)
                std::abort();
        }
        if (decoder.buffered() > 512 + 1)
            std::abort();
    }
    return 0;
}
