// Any byte stream on a conversation socket, cut into reads at points the input chooses: the frame
// reader never holds more than one frame, and every message it yields encodes to a frame that
// reads back as the same message.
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
    for (qsizetype at = 0; at < stream.size(); at += step) {
        reader.feed(stream.sliced(at, qMin(step, stream.size() - at)));
        wire::Message m;
        wire::FrameReader::Result result;
        while ((result = reader.next(m)) == wire::FrameReader::Result::Message) {
            const QByteArray again = wire::encode(m);
            const std::optional<wire::Message> back =
                wire::decodeBody(QByteArrayView(again).sliced(4));
            if (!back || !(*back == m))
                std::abort();
        }
        if (reader.buffered() > 4 + wire::MaxBody + step)
            std::abort();
        if (result == wire::FrameReader::Result::Broken)
            break;
    }
    return 0;
}
