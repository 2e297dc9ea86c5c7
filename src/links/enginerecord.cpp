#include "enginerecord.h"

namespace {

// A callsign in its 10-byte field: NUL-terminated when shorter, filling the field when not.
void appendCall(QByteArray &out, const QByteArray &call)
{
    const QByteArray cut = call.left(EngineRecord::CallField);
    out += cut;
    out += QByteArray(EngineRecord::CallField - cut.size(), '\0');
}

} // namespace

QByteArray EngineRecord::encode() const
{
    const QByteArray body = text.left(MaxText);
    const qsizetype digis = kind == 'V' ? qMin(digipeaters.size(), qsizetype(MaxDigipeaters)) : 0;
    QByteArray out;
    out.reserve(24 + 1 + digis * CallField + body.size() + 1);
    out += kind;
    out += char(port);
    appendCall(out, source);
    appendCall(out, destination);
    const auto length = static_cast<quint16>(body.size());
    out += char(length & 0xFF);
    out += char(length >> 8);
    if (kind == 'V') {
        out += char(digis);
        for (qsizetype i = 0; i < digis; ++i)
            appendCall(out, digipeaters.at(i));
    }
    out += body;
    out += '\0';
    return out;
}
