#pragma once
// The table of screen fonts that feeds the toolbar's face list: at most 500 faces, filled by the
// first user and emptied when the last one releases it. Owned by the desk.
#include "terminalfont.h"

#include <QList>
#include <QStringList>

class FontTable
{
public:
    static constexpr int MaxEntries = 500;

    // Fills the table from the given faces (in enumeration order) if this is the first user.
    void acquire(const QStringList &families);
    void release();

    const QList<FontDescription> &entries() const { return entries_; }
    int users() const { return users_; }

private:
    QList<FontDescription> entries_;
    int users_ = 0;
};
