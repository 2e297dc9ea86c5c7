/*
 * Makes bytes readable for the trace and writes trace lines to the lcTrace category, whose default
 * threshold is warnings, so debug trace lines show only once the category is enabled.
 */
#include "trace.h"

Q_LOGGING_CATEGORY(lcTrace, "dz.trace", QtWarningMsg)

QByteArray traceEscape(QByteArrayView bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // The reservation covers the two quotes only; escaped bytes grow the result, as one 0x01 byte
    // becomes the four characters \x01.
    out.reserve(bytes.size() + 2);
    out += '"';
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            // Remaining control bytes, DEL and every byte from 0x80 up become two upper-case hex
            // digits: 0xE9 is written \xE9.
            if (c < 0x20 || c >= 0x7F) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

void traceLine(const QByteArray &line)
{
    // Checking first keeps a disabled trace from formatting anything.
    if (lcTrace().isDebugEnabled())
        qCDebug(lcTrace).noquote() << line;
}
