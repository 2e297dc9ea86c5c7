/*
 * Keeps heard stations, last heard first, one entry per call and port, at most MaxEntries.
 */
#include "heardlist.h"

std::optional<HeardList::Entry> HeardList::record(const QByteArray &call, int port, qint64 now)
{
    std::optional<Entry> before;
    Entry e{call, port, now, now, 0};
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).call == call && entries_.at(i).port == port) {
            // A repeat keeps its first time and count, and its old entry is returned.
            before = entries_.takeAt(i);
            e.first = before->first;
            e.frames = before->frames;
            break;
        }
    }
    ++e.frames;
    entries_.prepend(e);
    if (entries_.size() > MaxEntries)
        entries_.removeLast();
    return before;
}
