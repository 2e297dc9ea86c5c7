/*
 * lastWasCr_ survives between calls, so a CR LF pair split between two reads still gives one line
 * end. For example, "a\r" then "\nb" becomes "a\r" and "b" towards the air, and "a\n" and "b"
 * towards the node.
 */
#include "lineends.h"

QByteArray LineEnds::toPacket(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            if (!lastWasCr_)
                out += '\r';
        } else {
            out += c;
        }
        lastWasCr_ = c == '\r';
    }
    return out;
}

QByteArray LineEnds::toNetwork(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\r') {
            out += '\n';
        } else if (c == '\n') {
            if (!lastWasCr_)
                out += '\n';
        } else {
            out += c;
        }
        lastWasCr_ = c == '\r';
    }
    return out;
}
