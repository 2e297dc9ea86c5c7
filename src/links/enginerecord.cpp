/*
 * Builds and parses the byte records exchanged with the packet engine and turns advised records
 * into terminal text. EngineRecord packs kind, port, two callsign fields and a little-endian text
 * length, adds a digipeater list only for kind 'V', and ends the text with a NUL; its decode
 * insists on that exact layout. InboundRecord::decode is lenient instead: it reads at most MaxUsed
 * bytes, treats bytes past the end as NUL and limits the claimed length to what arrived.
 * adviseEffect decodes one advised record and chooses what to show and what follows, heardLine
 * formats heard records, and portlist::parse splits the port list reply.
 */
#include "enginerecord.h"

#include "numtext.h"
#include "texts.h"

#include <cstdio>
#include <ctime>

namespace {

// A callsign in its 10-byte field: NUL-terminated when shorter, filling the field when not.
void appendCall(QByteArray &out, const QByteArray &call, int field = EngineRecord::CallField)
{
    const QByteArray cut = call.left(field);
    out += cut;
    // The padding makes every callsign take exactly `field` bytes, so the fields after it keep
    // fixed offsets.
    out += QByteArray(field - cut.size(), '\0');
}

// The text of a NUL-terminated field: up to its NUL or its end.
QByteArray fieldText(QByteArrayView field)
{
    const qsizetype nul = field.indexOf('\0');
    return (nul >= 0 ? field.first(nul) : field).toByteArray();
}

void appendLe16(QByteArray &out, quint16 v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void appendLe32(QByteArray &out, quint32 v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += char((v >> shift) & 0xFF);
}

quint16 le16(QByteArrayView bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// Bytes beyond those received count as NUL.
quint8 byteOrNul(QByteArrayView bytes, qsizetype at)
{
    return at < bytes.size() ? quint8(bytes[at]) : 0;
}

quint32 le32OrNul(QByteArrayView bytes, qsizetype at)
{
    quint32 v = 0;
    // The loop reads from the highest byte down, so the result is little-endian. A record cut
    // short gives zeros in its missing high bytes.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | byteOrNul(bytes, at + i);
    return v;
}

} // namespace

QByteArray EngineRecord::encode() const
{
    const QByteArray body = text.left(MaxText);
    // Digipeaters belong only to 'V' records and are limited to MaxDigipeaters; their count must
    // fit the single byte written below.
    const qsizetype digis = kind == 'V' ? qMin(digipeaters.size(), qsizetype(MaxDigipeaters)) : 0;
    QByteArray out;
    out.reserve(HeaderSize + 1 + digis * CallField + body.size() + 1);
    out += kind;
    out += char(port);
    appendCall(out, source);
    appendCall(out, destination);
    appendLe16(out, static_cast<quint16>(body.size()));
    if (kind == 'V') {
        out += char(digis);
        for (qsizetype i = 0; i < digis; ++i)
            appendCall(out, digipeaters.at(i));
    }
    out += body;
    out += '\0';
    return out;
}

std::optional<EngineRecord> EngineRecord::decode(QByteArrayView bytes)
{
    // The extra byte is the NUL terminator of an empty text, the smallest record accepted.
    if (bytes.size() < HeaderSize + 1)
        return std::nullopt;
    EngineRecord r;
    r.kind = bytes[0];
    r.port = quint8(bytes[1]);
    r.source = fieldText(bytes.sliced(2, CallField));
    r.destination = fieldText(bytes.sliced(2 + CallField, CallField));
    const qsizetype length = le16(bytes, 2 + 2 * CallField);
    qsizetype at = HeaderSize;
    if (r.kind == 'V') {
        const qsizetype k = quint8(bytes[at++]);
        // The size is checked before the digipeater fields are sliced, so a claimed count larger
        // than the record is refused instead of read past.
        if (bytes.size() < at + k * CallField)
            return std::nullopt;
        for (qsizetype i = 0; i < k; ++i, at += CallField)
            r.digipeaters << fieldText(bytes.sliced(at, CallField));
    }
    // The record must end exactly at the text's NUL. Extra bytes or a missing terminator refuse
    // the whole record.
    if (bytes.size() != at + length + 1 || bytes[at + length] != '\0')
        return std::nullopt;
    r.text = bytes.sliced(at, length).toByteArray();
    return r;
}

EngineRecord EngineRecord::registration(const QByteArray &topic)
{
    EngineRecord r;
    r.kind = 'X';
    r.port = 0;
    r.text = topic;
    return r;
}

EngineRecord EngineRecord::control(int port, const QByteArray &myCall, const QByteArray &station,
                                   char request)
{
    EngineRecord r;
    r.kind = 'S';
    r.port = static_cast<quint8>(port);
    r.source = myCall;
    r.destination = station;
    r.text = QByteArray(1, request);
    return r;
}

QByteArray InboundRecord::encode() const
{
    QByteArray out;
    out += char(port);
    out += kind;
    if (kind == 'H') {
        // Heard records carry one callsign field ending just before HeardFirstAt, followed by the
        // two 32-bit times. They have no length word or text.
        appendCall(out, call, HeardFirstAt - HeardCallAt - 1);
        out += '\0';
        appendLe32(out, firstHeard);
        appendLe32(out, lastHeard);
        return out;
    }
    // The text is cut to 0x7FFF so that decode, which reads the length as signed 16 bits, sees it
    // as positive.
    const QByteArray body = text.left(0x7FFF);
    appendLe16(out, static_cast<quint16>(body.size()));
    if (kind == 'D') {
        appendCall(out, source);
        out += '\0';
    }
    out += body;
    out += '\0';
    return out;
}

std::optional<InboundRecord> InboundRecord::decode(QByteArrayView received)
{
    if (received.isEmpty())
        return std::nullopt;
    // Bytes beyond MaxUsed are ignored, so a long advise costs no more than MaxUsed bytes to
    // parse.
    const QByteArrayView bytes = received.first(qMin(received.size(), MaxUsed));
    InboundRecord r;
    r.port = byteOrNul(bytes, 0);
    r.kind = char(byteOrNul(bytes, 1));
    if (r.kind == 'H') {
        const qsizetype end = qMin(bytes.size(), HeardFirstAt);
        if (end > HeardCallAt)
            r.call = fieldText(bytes.sliced(HeardCallAt, end - HeardCallAt));
        r.firstHeard = le32OrNul(bytes, HeardFirstAt);
        r.lastHeard = le32OrNul(bytes, HeardLastAt);
        return r;
    }
    // The claimed length is signed. For example, bytes 0x00 0x80 give -32768, which the next lines
    // turn into a length of 0. A length larger than what arrived is cut to the bytes present.
    const auto claimed = qint16(byteOrNul(bytes, 2) | byteOrNul(bytes, 3) << 8);
    const qsizetype at = r.kind == 'D' ? DataTextAt : StatusTextAt;
    if (r.kind == 'D' && bytes.size() > StatusTextAt)
        r.source = fieldText(bytes.sliced(StatusTextAt, qMin(bytes.size(), at) - StatusTextAt));
    const qsizetype available = qMax(qsizetype(0), bytes.size() - at);
    const qsizetype length = qMin(qsizetype(qMax(claimed, qint16(0))), available);
    if (length > 0)
        r.text = bytes.sliced(at, length).toByteArray();
    return r;
}

AdviseEffect adviseEffect(QByteArrayView received)
{
    AdviseEffect effect;
    const std::optional<InboundRecord> record = InboundRecord::decode(received);
    // decode fails only on an empty record, which then shows nothing.
    if (!record)
        return effect;
    switch (record->kind) {
    case 'C':
        // A length of 0 or less, or a text of blanks: nothing to show, no state to change.
        if (record->text.trimmed().isEmpty())
            break;
        effect.terminal = record->text;
        effect.then = AdviseEffect::Then::LinkStatus;
        effect.text = record->text;
        break;
    case 'D':
        effect.terminal = record->text;
        effect.then = AdviseEffect::Then::Data;
        effect.text = record->text;
        break;
    case 'H':
        // A blank instead of a callsign marks a record that is not for showing.
        if (!record->call.startsWith(' '))
            effect.terminal = heardLine(*record);
        break;
    case 'I':
    case 'M':
    case 'S':
    case 'T':
    case 'U':
        break;
    default:
        // Any kind not listed is reported as an error line, and unknownKind lets the caller act on
        // it.
        effect.terminal = texts::ErrorReceived;
        effect.unknownKind = true;
        break;
    }
    return effect;
}

QByteArray ctimeText(quint32 secondsSince1970)
{
    static constexpr const char *Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char *Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = std::time_t(secondsSince1970);
    std::tm local{};
    // If the local time cannot be computed, 24 '?' characters keep the same width as a date, so
    // heardLine's columns stay aligned.
    if (!localtime_r(&t, &local))
        return QByteArray(24, '?');
    char out[64];
    // The layout is the one ctime gives, such as "Thu Jan  1 00:00:00 1970". The % 7 and % 12 keep
    // the table indexes in range, and left(24) cuts any longer year.
    std::snprintf(out, sizeof out, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", Days[local.tm_wday % 7],
                  Months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, 1900 + local.tm_year);
    return QByteArray(out).left(24);
}

QByteArray heardLine(const InboundRecord &record)
{
    const QByteArray call = record.call.left(9);
    char out[128];
    const int n = std::snprintf(
        out, sizeof out, "Port%d>%9.9s %24.24s  %24.24s\r", int(record.port) + 1, call.constData(),
        ctimeText(record.firstHeard).constData(), ctimeText(record.lastHeard).constData());
    // snprintf returns the length it wanted, or a negative value on error, so it is clamped to
    // what the buffer actually holds.
    return QByteArray(out, qBound(0, n, int(sizeof out) - 1));
}

namespace portlist {

QByteArrayList parse(QByteArrayView reply)
{
    QByteArrayView text = reply.first(qMin(reply.size(), MaxReply));
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);
    // Fields as the C library's tokenizer finds them: empty fields are skipped.
    QByteArrayList fields;
    for (const QByteArray &field : text.toByteArray().split(';')) {
        if (!field.isEmpty())
            fields << field;
    }
    if (fields.isEmpty())
        return {};
    // The first field gives the count, limited to 0..MaxPorts. Missing names become empty. For
    // example, "3;A;;B" yields the fields 3, A and B, and so the names A, B and an empty one.
    const int count = qBound(0, atoiPrefix(fields.first()), MaxPorts);
    QByteArrayList names;
    for (int i = 0; i < count; ++i)
        names << (i + 1 < fields.size() ? fields.at(i + 1).left(MaxPortName) : QByteArray());
    return names;
}

} // namespace portlist
