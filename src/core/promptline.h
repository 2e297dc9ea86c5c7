#pragma once
// A node's prompt ("G0XYZ de NODE-1 13-Dec-2026 0334Z >", "login: ") is sent without a line end,
// and what the node sends later continues that line. A spot line that comes after such a prompt
// and a pause begins a line of its own: the router must see it at the start of a line, and the
// terminal shows it so. The rule, used by the ConnectionController and the TextPane.
#include <QByteArrayView>
#include <QtGlobal>

namespace promptline {

// A block that comes at least this long after the previous one comes after a pause: a line the
// node writes at once reaches us within a few milliseconds, even when a read cuts it in two.
inline constexpr qint64 PauseMs = 500;

// Whether a line left open ends as a prompt does: its last character other than a blank is ">" or
// ":".
bool endsWithPrompt(QByteArrayView openLine);

// Whether a block begins with a spot line ("DX de"), after the bells and colours a node may put
// before it.
bool beginsWithSpot(QByteArrayView block);

// Whether the block begins a line of its own instead of continuing the open line: the open line is
// a prompt, the block came after a pause and begins with a spot line.
bool breaksOpenLine(QByteArrayView openLine, QByteArrayView block, qint64 pauseMs);

} // namespace promptline
