/*
 * Converts the DX list's column layout between its vector form and the settings text. parse splits
 * on commas, reads an optional "-" and ":width" per entry, passes over unknown or repeated
 * headings, then appends the columns not named in their defaults() order; format writes each
 * column back in the same form, so a parsed text formats to every column once.
 */
#include "dxlistlayout.h"

#include "dxlistmodel.h"
#include "numtext.h"
#include "spotorder.h"
#include "windowtexts.h"

#include <algorithm>

namespace dxlistlayout {

// Age, Spotters and Skimmers are skipped in the loop and put in after Time and Spotter, so each
// column still appears exactly once.
std::vector<Column> defaults()
{
    std::vector<Column> columns;
    for (int c = 0; c < spotorder::ColumnCount; ++c) {
        if (c == spotorder::Age || c == spotorder::Spotters || c == spotorder::Skimmers)
            continue;
        columns.push_back({c, DxListModel::Widths[c], false});
        if (c == spotorder::Time)
            columns.push_back({spotorder::Age, DxListModel::Widths[spotorder::Age], false});
        if (c == spotorder::Spotter) {
            for (const int station : {spotorder::Spotters, spotorder::Skimmers})
                columns.push_back({station, DxListModel::Widths[station], false});
        }
    }
    return columns;
}

int columnOf(QByteArrayView heading)
{
    for (int c = 0; c < spotorder::ColumnCount; ++c) {
        // The first heading matching in any case wins.
        if (heading.compare(QByteArrayView(windowtexts::DxListHeadings[c]), Qt::CaseInsensitive) ==
            0)
            return c;
    }
    return -1;
}

QByteArray headingOf(int column)
{
    return column >= 0 && column < spotorder::ColumnCount
               ? QByteArray(windowtexts::DxListHeadings[column])
               : QByteArray();
}

std::vector<Column> parse(QByteArrayView text)
{
    std::vector<Column> columns;
    std::vector<bool> named(spotorder::ColumnCount, false);
    // Example: "-Info:180" is hidden, heading Info, width 180.
    for (const QByteArray &item : text.toByteArray().split(',')) {
        QByteArray entry = item.trimmed();
        const bool hidden = entry.startsWith('-');
        if (hidden)
            entry = entry.sliced(1).trimmed();
        const qsizetype colon = entry.indexOf(':');
        const int column = columnOf(colon < 0 ? entry : entry.first(colon).trimmed());
        if (column < 0 || named[std::size_t(column)])
            continue;
        named[std::size_t(column)] = true;
        // No width gives 0, below MinWidth, so the built-in width is used; so does "GMT:3".
        int width = colon < 0 ? 0 : atoiPrefix(entry.sliced(colon + 1));
        if (width < MinWidth || width > MaxWidth)
            width = DxListModel::Widths[column];
        columns.push_back({column, width, hidden});
    }
    // After this every column is present, so columns is never empty and front() below is valid.
    for (const Column &c : defaults()) {
        if (!named[std::size_t(c.column)])
            columns.push_back(c);
    }
    if (std::all_of(columns.begin(), columns.end(), [](const Column &c) { return c.hidden; }))
        columns.front().hidden = false;
    return columns;
}

QByteArray format(const std::vector<Column> &columns)
{
    QByteArrayList items;
    for (const Column &c : columns)
        items << (c.hidden ? "-" : "") + headingOf(c.column) + ':' + QByteArray::number(c.width);
    return items.join(',');
}

} // namespace dxlistlayout
