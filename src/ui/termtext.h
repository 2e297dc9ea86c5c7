#pragma once
// The text rules of the terminal's text pane, kept apart from the widget so they can be tested by
// table: line-end normalisation, decoding of received bytes, pieces and their colours. Used by
// TextPane.
#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QString>
#include <QStringList>

namespace termtext {

// Every CR LF, LF CR and lone CR becomes one LF.
QByteArray normaliseLineEnds(QByteArrayView text);

// Holds back a UTF-8 character cut off at the end of a block until the next block completes it.
class Utf8Carry
{
public:
    // The carried bytes and the block, minus an unfinished character at its end.
    QByteArray take(QByteArrayView block);

private:
    QByteArray carry_;
};

// Valid UTF-8 as UTF-8, anything else through the OEM code page. Control characters other than
// LF and tab are not drawn (nodes end spot lines with BEL).
QString decodeReceived(QByteArrayView bytes);

// What one received block inserts, in order: leading line ends dropped (but one that finishes a
// line the pane left open is kept); the first line with an LF even when the block stopped
// mid-line; then the rest of the block as it came.
QStringList splitPieces(const QString &normalised, bool lineOpen);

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
