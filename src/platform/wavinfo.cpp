/*
 * Walks the RIFF chunks that lie within the header bytes, starting at offset 12, and keeps the
 * most recent fmt chunk. It decides at the first data chunk. The data must be plain PCM, fit
 * within the real file size, have consistent rates and hold only whole frames. The duration is the
 * data size times 1000 divided by the byte rate, capped at one day.
 */
#include "wavinfo.h"

#include "texts.h"

#include <QtEndian>

namespace wavinfo {
namespace {

quint16 le16(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.data() + at);
}

quint32 le32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.data() + at);
}

// A result with no duration, carrying the reason.
Check refused(const char *problem)
{
    return {std::nullopt, problem};
}

struct Format {
    quint16 tag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
};

// Tag 1 is uncompressed PCM in the WAV format.
bool isPlainPcm(const Format &f)
{
    return f.tag == 1 && f.channels >= 1 && f.channels <= 8 && f.sampleRate >= 1000 &&
           f.sampleRate <= 384000 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
}

} // namespace

Check check(QByteArrayView header, qint64 fileSize)
{
    // The first 12 bytes are "RIFF", a size field and "WAVE".
    if (header.size() < 12 || header.first(4) != "RIFF" || header.sliced(8, 4) != "WAVE")
        return refused(texts::WavNotRiff);
    std::optional<Format> format;
    qint64 at = 12;
    // Each chunk header takes 8 bytes: a four-letter id and a 32-bit little-endian size.
    while (at + 8 <= header.size()) {
        const QByteArrayView id = header.sliced(at, 4);
        const quint32 size = le32(header, at + 4);
        const qint64 body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > header.size())
                return refused(texts::WavNotRiff);
            format =
                Format{le16(header, body),     le16(header, body + 2),  le32(header, body + 4),
                       le32(header, body + 8), le16(header, body + 12), le16(header, body + 14)};
        } else if (id == "data") {
            if (!format || !isPlainPcm(*format))
                return refused(texts::WavNotPcm);
            // For example, with the body at 44, a size of 100000 and a file of 50044 bytes, the
            // file is refused with a message that it holds 50000.
            if (body + qint64(size) > fileSize)
                return {std::nullopt, texts::WavClaimsMore + QByteArray::number(size) +
                                          texts::WavFileHolds +
                                          QByteArray::number(qMax<qint64>(0, fileSize - body))};
            // For two channels of 16 bits, blockAlign must be 4; at 44100 Hz, byteRate must be
            // 176400. Passing this check also keeps both divisors nonzero.
            if (format->blockAlign != format->channels * format->bits / 8 ||
                format->byteRate != format->sampleRate * format->blockAlign)
                return refused(texts::WavRatesDisagree);
            if (size == 0 || size % format->blockAlign != 0)
                return refused(texts::WavPartialFrames);
            // 176400 data bytes at 176400 bytes per second give 1000 ms.
            return {int(qMin(qint64(size) * 1000 / format->byteRate, qint64(24 * 3600 * 1000))),
                    {}};
        }
        // Chunks are padded to an even size.
        at = body + qint64(size) + (size & 1);
    }
    // No data chunk starts within the header bytes.
    return refused(texts::WavNotRiff);
}

} // namespace wavinfo
