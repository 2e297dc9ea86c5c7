#pragma once
// Reads a link-status text of the packet engine: a disconnection (perhaps after the retries ran
// out), a station that connected to us, or our own link coming up. Only the markers "*** DISC",
// "RETRYOUT" and "To" and the place of the caller's call (the fifth word) are fixed; the rest of
// the wording is the engine's. Used by the connection controller and the packet-engine link.
#include <QByteArray>
#include <QByteArrayView>

namespace linkstatus {

struct Report {
    enum Kind { Disconnected, Incoming, Connected };
    Kind kind = Connected;
    bool retryOut = false; // Disconnected: the engine gave up trying
    QByteArray caller;     // Incoming: the fifth word, without a CR; empty when there is none
};

Report read(QByteArrayView text);

// Whether one of the text's words (split at blanks, a CR ending a word) is the station's call.
bool namesStation(QByteArrayView text, QByteArrayView station);

} // namespace linkstatus
