#pragma once
// A Session set up on a fake clock with a recording fake for every port the desk would hand it.
#include "sessionfakes.h"

struct SessionRig : SessionFakes {
    FakeClock clock;
    Session session;

    explicit SessionRig(Settings &settings) : session(settings, &clock) { session.setUp(ports()); }
};
