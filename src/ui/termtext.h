#pragma once
// The text rules of the terminal's text pane, kept apart from the widget so they can be tested by
// table: line-end normalisation, the characters not drawn, pieces and their colours. Used by
// TextPane.
#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QString>
#include <QStringList>

namespace termtext {

// Every CR LF, LF CR and lone CR becomes one LF.
QByteArray normaliseLineEnds(QByteArrayView text);

// Control characters other than LF and tab are not drawn (nodes end spot lines with BEL).
QString dropControls(QString text);

// What one received block inserts, in order: leading line ends dropped (but one that finishes a
// line the pane left open is kept); the first line; then the rest of the block as it came. A block
// that stops mid-line leaves the line open for the next one, which continues it; only an empty
// block (a read of nothing) inserts a line break.
QStringList splitPieces(const QString &normalised, bool lineOpen);

// The longest line the pane shows; a node that never ends its line cannot make the pane copy and
// lay out an ever longer line.
inline constexpr qsizetype MaxLineLength = 4096;

// The block with every line cut at MaxLineLength characters, the first line counting the
// `openLength` characters the pane's open line already has. Where a line is cut the mark is put
// once; the rest of that line, up to its line end, is left out (also in later blocks, whose open
// line is then longer than the limit).
QString fitLines(const QString &normalised, qsizetype openLength);

enum class Colour { Normal, Header, OwnCall };
// A header line ('F' and 'm' at positions 3 and 4) takes the own-call colour when it holds the
// station call; an echoed input line (":>") takes the own-call colour; all else is normal.
Colour pieceColour(const QString &piece, const QString &call);

// The station call to highlight: the configured call without its "-SSID".
QString highlightCall(QByteArrayView myCall);

// A colour value of the settings file: decimal 0x00BBGGRR.
QColor colorFromColorRef(QByteArrayView decimal);
QColor colorFromColorRef(int value);
// The colour value 0x00BBGGRR of a colour, as the settings file holds it (red in the low byte).
int colorRefFromColor(const QColor &colour);

} // namespace termtext
