/*
 * Splits blocks into lines. A finished line is handed on straight from the block when nothing is
 * pending; otherwise it is joined in tail_, which is capped at MaxLine. skipLf_ carries a CR that
 * ended one block over into the next.
 */
#include "linesplitter.h"

#include <utility>

void LineSplitter::keep(QByteArrayView part)
{
    // Once tail_ holds MaxLine bytes, further parts of the same line are dropped.
    const qsizetype room = MaxLine - tail_.size();
    if (room > 0)
        tail_.append(part.first(qMin(room, part.size())));
}

void LineSplitter::feed(QByteArrayView block, const LineHandler &onLine)
{
    qsizetype pos = 0;
    const qsizetype n = block.size();
    if (skipLf_ && n > 0) {
        if (block[0] == '\n')
            pos = 1;
        skipLf_ = false;
    }
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && block[end] != '\n' && block[end] != '\r')
            ++end;
        if (end == n) {
            keep(block.sliced(pos));
            return;
        }
        const QByteArrayView piece = block.sliced(pos, end - pos);
        // A line wholly inside this block goes out as a view, with no copy; a joined line or an
        // overlong one goes out from tail_, cut to MaxLine.
        if (tail_.isEmpty() && piece.size() <= MaxLine) {
            onLine(piece);
        } else {
            keep(piece);
            const QByteArray line = std::move(tail_);
            tail_ = QByteArray();
            onLine(line);
        }
        if (block[end] == '\r') {
            if (end + 1 < n) {
                if (block[end + 1] == '\n')
                    ++end;
            } else {
                skipLf_ = true;
            }
        }
        pos = end + 1;
    }
}

void LineSplitter::reset()
{
    tail_.clear();
    skipLf_ = false;
}

void LineSplitter::endOpenLine(const LineHandler &onLine)
{
    if (tail_.isEmpty())
        return;
    const QByteArray line = std::exchange(tail_, QByteArray());
    onLine(line);
}
