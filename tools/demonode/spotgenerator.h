#pragma once
// Makes the node's spots: realistic, all different, and formatted as the "DX de" lines and the
// SH/DX listing lines real nodes send. Used by DemoNode for its stream and for users' spots.
#include <QByteArray>
#include <QDateTime>

struct DemoSpot {
    QByteArray spotter;
    QByteArray frequency; // kHz, one decimal
    QByteArray dxCall;
    QByteArray comment;
    QDateTime time; // UTC
};

// "DX de G0AAA:     14025.0  XX1XX        test                           1250Z" + BEL BEL CR LF:
// the frequency ends before index 24, the DX call starts at index 26, the comment at 39, the time
// at 70.
QByteArray dxDeLine(const DemoSpot &spot);
// One line of the SH/DX answer (no "DX de" in front).
QByteArray listingLine(const DemoSpot &spot);

class SpotGenerator
{
public:
    DemoSpot next(const QDateTime &now);

private:
    quint64 n_ = 0;
};
