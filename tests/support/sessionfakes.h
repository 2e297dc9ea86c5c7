#pragma once
// The recording ports a headless Session runs with: status bar, terminal, spot view, the two
// kinds of boxes, the speaker and the rig's and rotator's status line.
#include "fakes.h"
#include "session.h"

struct SessionFakes {
    RecordingStatusBar bar;
    RecordingTerminal terminal;
    CountingView view;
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
