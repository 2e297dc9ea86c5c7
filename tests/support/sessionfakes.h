#pragma once
// The recording ports a headless Session runs with: status bar, terminal, spot view, the two
// kinds of boxes and the speaker.
#include "fakes.h"
#include "session.h"

struct SessionFakes {
    RecordingStatusBar bar;
    RecordingTerminal terminal;
    CountingView view;
    RecordingNotifier linkBoxes;
    RecordingNotifier commandBoxes;
    RecordingSpeaker speaker;

    Session::Ports ports() { return {&bar, &terminal, &view, &linkBoxes, &commandBoxes, &speaker}; }
};
