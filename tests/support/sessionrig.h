#pragma once
// A Session set up on a fake clock with a recording fake for every port the desk would hand it.
#include "fakes.h"
#include "session.h"

struct CountingView : SpotView {
    int added = 0;
    void spotAdded() override { ++added; }
};

struct SessionRig {
    FakeClock clock;
    RecordingStatusBar bar;
    RecordingTerminal terminal;
    CountingView view;
    RecordingNotifier linkBoxes;
    RecordingNotifier commandBoxes;
    RecordingSpeaker speaker;
    Session session;

    explicit SessionRig(Settings &settings) : session(settings, &clock)
    {
        session.setUp({&bar, &terminal, &view, &linkBoxes, &commandBoxes, &speaker});
    }
};
