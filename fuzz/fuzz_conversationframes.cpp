// Any byte stream on a conversation socket, cut into reads at points the input chooses: the frame
// reader never holds more than one frame, yields only messages of types it knows (those of
// version 2 included: PokeAgain, Welcome), skips the others by their length without losing its
// place, and once broken stays broken; every message it yields encodes to a frame that reads back
// as the same message.
#include "conversationwire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype step = qsizetype(data[0]) + 1;
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    wire::FrameReader reader;
    qint64 skipped = 0;
    bool broken = false;
    for (qsizetype at = 0; at < stream.size(); at += step) {
        reader.feed(stream.sliced(at, qMin(step, stream.size() - at)));
        wire::Message m;
        wire::FrameReader::Result result;
        while ((result = reader.next(m)) == wire::FrameReader::Result::Message) {
            if (broken || !wire::knownType(quint8(m.type)))
                std::abort();
            const QByteArray again = wire::encode(m);
            const std::optional<wire::Message> back =
                wire::decodeBody(QByteArrayView(again).sliced(4));
            if (!back || !(*back == m))
                std::abort();
        }
        if (reader.skipped() < skipped || reader.buffered() > 4 + wire::MaxBody + step)
            std::abort();
        skipped = reader.skipped();
        if (result == wire::FrameReader::Result::Broken)
            broken = true;
        else if (broken || reader.broken())
            std::abort();
    }
    return 0;
}
