/*
 * Rebuilds the table from the face names, each at weight 400, stopping at MaxEntries.
 */
#include "fonttable.h"

void FontTable::fill(const QStringList &families)
{
    entries_.clear();
    for (const QString &family : families) {
        if (entries_.size() >= MaxEntries)
            break;
        FontDescription entry;
        entry.faceName = family;
        entry.weight = 400;
        entries_.append(entry);
    }
}
