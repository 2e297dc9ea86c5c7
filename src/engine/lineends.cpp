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
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\r') {
            out += "\r\n";
        } else if (c == '\n') {
            if (!lastWasCr_)
                out += "\r\n";
        } else {
            out += c;
        }
        lastWasCr_ = c == '\r';
    }
    return out;
}
