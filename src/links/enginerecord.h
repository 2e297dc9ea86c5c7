#pragma once
// The records exchanged with the packet engine, as values with pure byte encoders and decoders.
// EngineRecord goes to the engine: kind, radio port, two 10-byte callsign fields, a little-endian
// 16-bit text length, then the data area. InboundRecord comes back on the advise loops: port,
// kind, signed 16-bit length, then by kind a link-status text, received text or heard station.
// The link builds and reads them; rivaz uses the other direction of each.
#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

struct EngineRecord {
    static constexpr int CallField = 10;
    static constexpr int HeaderSize = 24;
    static constexpr int MaxText = 0xFFFF;
    static constexpr int MaxDigipeaters = 0xFF;

    char kind = 'M';
    quint8 port = 0;
    QByteArray source;
    QByteArray destination;
    QByteArrayList digipeaters; // kind 'V' only
    QByteArray text;

    // The bytes of the record: for 'V' the digipeater count and slots come before the text; every
    // kind ends with one NUL after the text. Longer values are cut to their fields.
    QByteArray encode() const;
    // Reads a record as the engine receives it; nothing when its length fields disagree with its
    // size or the NUL after the text is missing.
    static std::optional<EngineRecord> decode(QByteArrayView bytes);

    // The records of the link: registration of the data topic ('X'), connect and disconnect
    // requests ('S' with "C" or "D") and connected-mode data ('D').
    static EngineRecord registration(const QByteArray &topic);
    static EngineRecord control(int port, const QByteArray &myCall, const QByteArray &station,
                                char request);
};

struct InboundRecord {
    // At most this many bytes of an advise item are read; the rest is ignored.
    static constexpr qsizetype MaxUsed = 800;
    static constexpr qsizetype StatusTextAt = 4;
    static constexpr qsizetype DataTextAt = 15;
    static constexpr qsizetype HeardCallAt = 2;
    static constexpr qsizetype HeardFirstAt = 13;
    static constexpr qsizetype HeardLastAt = 17;
    static constexpr qsizetype HeardSize = 21;

    quint8 port = 0;
    char kind = 0;
    QByteArray text;   // 'C': the link-status text; 'D': the received text
    QByteArray source; // 'D': the sending station (written by engines, not read by the program)
    QByteArray call;   // 'H'
    quint32 firstHeard = 0; // 'H': seconds since 1970-01-01 UTC
    quint32 lastHeard = 0;

    // Bytes as an engine sends them (for rivaz and tests).
    QByteArray encode() const;
    // Reads what arrived. Texts never reach past the bytes received (nor past MaxUsed), whatever
    // the length field claims; absent bytes of a heard record count as NUL. Nothing for no bytes.
    static std::optional<InboundRecord> decode(QByteArrayView received);
};

// What one advise item does: the text the terminal shows (empty: none), and where the record's
// text goes next. A link-status text with nothing but blanks and line ends in it means nothing.
struct AdviseEffect {
    enum class Then { Nothing, LinkStatus, Data };
    QByteArray terminal;
    Then then = Then::Nothing;
    QByteArray text;
    bool unknownKind = false; // a kind no engine record has: the terminal text is the error line
};
AdviseEffect adviseEffect(QByteArrayView received);

// A heard-station line: "Port%d>%9.9s %24.24s  %24.24s\r", times in local time.
QByteArray heardLine(const InboundRecord &record);
// A time in the C library's ctime form without its newline, in local time (24 characters).
QByteArray ctimeText(quint32 secondsSince1970);

// The engine's answer to a port-list request: "count;name;name...". The list has the declared
// number of ports (at most MaxPorts; names it did not send are empty), each name cut to
// MaxPortName.
namespace portlist {
inline constexpr qsizetype MaxReply = 3010;
inline constexpr int MaxPorts = 20;
inline constexpr qsizetype MaxPortName = 79;
QByteArrayList parse(QByteArrayView reply);
} // namespace portlist
