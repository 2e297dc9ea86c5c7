#pragma once
// The operator's trace (--trace): one line per state or status change, per text sent, per spot.
// Goes to a Qt logging category that the application prints on standard error when asked to.
#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTrace)

// Bytes as a quoted C-like string, control characters and non-ASCII bytes made visible.
QByteArray traceEscape(QByteArrayView bytes);

void traceLine(const QByteArray &line);
