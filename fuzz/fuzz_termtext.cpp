// Any received bytes, cut into three reads at any points, through the terminal's decoder in each
// of its encodings: a character taken back is one drawn before, nothing is held once a read ended,
// the OEM code page draws one character per byte, what the pane is given holds no line end but LF,
// and no line is drawn longer than the pane's limit.
#include "receiveddecoder.h"
#include "termtext.h"
#include "windowtexts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const QByteArrayView all(reinterpret_cast<const char *>(data + 3),
                             static_cast<qsizetype>(size - 3));
    const qsizetype a = all.isEmpty() ? 0 : data[0] % (all.size() + 1);
    const qsizetype b = a + (all.size() - a == 0 ? 0 : data[1] % (all.size() - a + 1));
    const auto encoding = static_cast<ReceivedDecoder::Encoding>(data[2] % 3);
    ReceivedDecoder decoder(encoding);
    QString shown;
    qsizetype normalisedBytes = 0;
    for (const QByteArrayView read : {all.first(a), all.sliced(a, b - a), all.sliced(b)}) {
        const QByteArray normalised = termtext::normaliseLineEnds(read);
        normalisedBytes += normalised.size();
        const ReceivedDecoder::Text text = decoder.decode(normalised);
        if (text.retract < 0 || text.retract > shown.size())
            std::abort();
        shown.chop(text.retract);
        shown += text.text;
        shown += decoder.endOfRead();
        if (decoder.holding())
            std::abort();
        if (shown.contains(u'\r'))
            std::abort();
        for (const bool lineOpen : {false, true}) {
            for (const QString &piece : termtext::splitPieces(shown, lineOpen)) {
                if (piece.contains(u'\r'))
                    std::abort();
            }
        }
        // Cut to the pane's longest line, from an open line of any length (the input's first
        // byte scaled up to past the limit): no line comes out longer than the limit and its
        // mark, the line ends stay, and a block that fits is left as it is.
        const qsizetype open = qsizetype(data[0]) * 20;
        const QString fitted = termtext::fitLines(shown, open);
        if (fitted.count(u'\n') != shown.count(u'\n'))
            std::abort();
        const qsizetype mark = qsizetype(qstrlen(windowtexts::LineCutMark));
        qsizetype length = open;
        bool fits = true;
        for (const QChar c : shown) {
            length = c == u'\n' ? 0 : length + 1;
            fits = fits && length <= termtext::MaxLineLength;
        }
        length = open;
        for (const QChar c : fitted) {
            length = c == u'\n' ? 0 : length + 1;
            if (length > qMax(open, termtext::MaxLineLength + mark))
                std::abort();
        }
        if (fits && fitted != shown)
            std::abort();
    }
    if (encoding == ReceivedDecoder::Encoding::Oem && shown.size() != normalisedBytes)
        std::abort();
    return 0;
}
