#include "wavinfo.h"

#include <QtEndian>

namespace wavinfo {
namespace {

quint32 le32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.data() + at);
}

} // namespace

std::optional<int> durationMs(QByteArrayView header, qint64 fileSize)
{
    if (header.size() < 12 || header.first(4) != "RIFF" || header.sliced(8, 4) != "WAVE")
        return std::nullopt;
    quint32 byteRate = 0;
    qsizetype at = 12;
    while (at + 8 <= header.size()) {
        const QByteArrayView id = header.sliced(at, 4);
        const quint32 size = le32(header, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > header.size())
                return std::nullopt;
            byteRate = le32(header, body + 8);
        } else if (id == "data") {
            if (byteRate == 0)
                return std::nullopt;
            // A header that claims more data than the file holds plays only what is there.
            const qint64 available = qMax<qint64>(0, fileSize - body);
            const qint64 bytes = qMin<qint64>(size, available);
            return int(qMin(bytes * 1000 / byteRate, qint64(24 * 3600 * 1000)));
        }
        // Chunks are padded to an even size.
        at = body + qsizetype(size) + (size & 1);
    }
    return std::nullopt;
}

} // namespace wavinfo
