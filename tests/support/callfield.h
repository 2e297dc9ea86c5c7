#pragma once
// A callsign in the 10-byte field of an engine record, written by hand from the layout so that
// tests check the encoder against it: cut to 10 bytes, NUL-padded when shorter.
#include <QByteArray>

inline QByteArray call10(const QByteArray &call)
{
    return call.left(10) + QByteArray(10 - qMin(call.size(), qsizetype(10)), '\0');
}
