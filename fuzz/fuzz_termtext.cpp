// Any received bytes, cut into three reads at any points: holding back unfinished UTF-8
// characters never loses or adds a byte, and what the pane is given holds no line end but LF.
#include "termtext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArrayView all(reinterpret_cast<const char *>(data + 2),
                             static_cast<qsizetype>(size - 2));
    const qsizetype a = all.isEmpty() ? 0 : data[0] % (all.size() + 1);
    const qsizetype b = a + (all.size() - a == 0 ? 0 : data[1] % (all.size() - a + 1));
    termtext::Utf8Carry carry;
    QByteArray passed;
    for (const QByteArrayView read : {all.first(a), all.sliced(a, b - a), all.sliced(b)}) {
        const QByteArray ready = carry.take(read);
        passed += ready;
        const QString shown = termtext::decodeReceived(termtext::normaliseLineEnds(ready));
        if (shown.contains(u'\r'))
            std::abort();
        for (const bool lineOpen : {false, true}) {
            for (const QString &piece : termtext::splitPieces(shown, lineOpen)) {
                if (piece.contains(u'\r'))
                    std::abort();
            }
        }
    }
    // At most one unfinished character (3 bytes) may still wait.
    if (!all.startsWith(passed) || all.size() - passed.size() > 3)
        std::abort();
    return 0;
}
