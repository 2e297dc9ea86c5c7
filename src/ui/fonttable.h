#pragma once
// The table of screen fonts that feeds the toolbar's face list: at most 500 faces, filled when the
// lists are filled and emptied at shut-down. Owned by the FontSelection.
#include "terminalfont.h"

#include <QList>
#include <QStringList>

class FontTable
{
public:
    static constexpr int MaxEntries = 500;

    // The table becomes the first MaxEntries of the given faces (in enumeration order).
    void fill(const QStringList &families);
    void clear() { entries_.clear(); }

    const QList<FontDescription> &entries() const { return entries_; }

private:
    QList<FontDescription> entries_;
};
