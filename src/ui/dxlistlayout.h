#pragma once
// The DX list's columns as the settings file keeps them: in the order they are shown, each with its
// width and whether it is hidden, written "DXStation:100,Frequency:80,-Info:180" (a "-" before a
// hidden one), and the column sorted by, named by its heading. Pure functions, used by
// DxListWindow and by tests.
#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace dxlistlayout {

struct Column {
    int column = 0; // spotorder::Column
    int width = 0;
    bool hidden = false;
    bool operator==(const Column &) const = default;
};

// Narrower or wider than this, a width from the file is taken for a mistake.
inline constexpr int MinWidth = 8;
inline constexpr int MaxWidth = 2000;

// The built-in layout: every column at its built-in width, the age right after the time, the
// spotters and skimmers right after the spotter.
std::vector<Column> defaults();
// Every column once, in the order to show them. Unknown headings, repeats and widths out of range
// are passed over (a column keeps its built-in width); the columns the text does not name follow
// the named ones in their built-in order; with every column hidden, the first one is shown.
std::vector<Column> parse(QByteArrayView text);
QByteArray format(const std::vector<Column> &columns);

// The column of a heading ("GMT"; any case), or -1.
int columnOf(QByteArrayView heading);
QByteArray headingOf(int column);

} // namespace dxlistlayout
