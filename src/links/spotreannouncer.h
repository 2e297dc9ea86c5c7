#pragma once
// Turns a spot re-announcement into one unproto engine record to "DX" ('M' direct, 'V' via
// digipeaters) from the station's own call, and hands it to the packet-engine link. Called by the
// SpotDecoder through its SpotAnnouncer port.
#include "engineport.h"
#include "ports.h"

struct RadioCalls;

class SpotReannouncer : public SpotAnnouncer
{
public:
    // The own call is read from calls at every spot, so a change of the settings counts at once.
    // Without an engine records are dropped.
    SpotReannouncer(EnginePort *engine, const RadioCalls &calls) : engine_(engine), calls_(calls) {}

    void announce(int radioPort, const QByteArrayList &digipeaters,
                  const QByteArray &text) override;

private:
    EnginePort *engine_;
    const RadioCalls &calls_;
};
