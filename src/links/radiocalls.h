#pragma once
// The station's working values for radio mode: the radio port the cluster is reached on, the own
// call and the cluster's call. Read at start-up (and again after the operator changed the settings
// while the connection is idle); the packet-engine link and the spot re-announcer send with them.
#include <QByteArray>

class Settings;

struct RadioCalls {
    int port = 0;
    QByteArray myCall;
    QByteArray clusterCall;

    static RadioCalls read(const Settings &settings);
};
