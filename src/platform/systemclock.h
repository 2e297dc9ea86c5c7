#pragma once
// The real clock: seconds (and milliseconds) since 1970-01-01 UTC. Given to the core by the
// Session.
#include "ports.h"

class SystemClock : public Clock
{
public:
    qint64 now() const override;
    qint64 milliseconds() const override;
};
