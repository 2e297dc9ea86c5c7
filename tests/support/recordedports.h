#pragma once
// Recording fakes of every port a Session is set up with, and the Ports that name them.
#include "fakes.h"
#include "session.h"

struct RecordedPorts {
    RecordingStatusBar bar;
    RecordingTerminal terminal;
    CountingSpotView view;
    RecordingNotifier linkBoxes;
    RecordingNotifier commandBoxes;
    RecordingSpeaker speaker;
    RecordingDeviceStatus devices;

    Session::Ports ports()
    {
        Session::Ports p{&bar, &terminal, &view, &linkBoxes, &commandBoxes, &speaker};
        p.deviceStatus = &devices;
        return p;
    }
};
