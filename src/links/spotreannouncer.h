#pragma once
// Turns a spot re-announcement into one unproto engine record to "DX" ('M' direct, 'V' via
// digipeaters) from the station's own call, and hands it to the packet-engine link. Called by the
// SpotDecoder through its SpotAnnouncer port.
#include "engineport.h"
#include "ports.h"

class SpotReannouncer : public SpotAnnouncer
{
public:
    // Without an engine (none running yet) records are dropped.
    explicit SpotReannouncer(EnginePort *engine) : engine_(engine) {}

    // Read at start-up, and again when the settings change while the connection is idle.
    void setMyCall(const QByteArray &call) { myCall_ = call; }

    void announce(int radioPort, const QByteArrayList &digipeaters,
                  const QByteArray &text) override;

private:
    EnginePort *engine_;
    QByteArray myCall_;
};
