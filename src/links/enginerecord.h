#pragma once
// One record poked to the packet engine, as a value with a pure byte encoder: kind, radio port,
// two 10-byte callsign fields, a little-endian 16-bit text length, then the data area. Built by
// the spot re-announcer (and later the engine link's other senders).
#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

struct EngineRecord {
    static constexpr int CallField = 10;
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
};
