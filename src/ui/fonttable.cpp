#include "fonttable.h"

void FontTable::acquire(const QStringList &families)
{
    if (users_++ > 0)
        return;
    for (const QString &family : families) {
        if (entries_.size() >= MaxEntries)
            break;
        FontDescription entry;
        entry.faceName = family;
        entry.weight = 400;
        entries_.append(entry);
    }
}

void FontTable::release()
{
    if (users_ == 0)
        return;
    if (--users_ == 0)
        entries_.clear();
}
