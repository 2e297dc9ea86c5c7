#pragma once
// The keep-alive: a bare line feed to the cluster every NODESTIMEOUT minutes while connected, so
// the node does not drop a quiet connection. Runs as a tick task of the connection controller.
#include "ports.h"

class Settings;

class KeepAlive : public TickTask
{
public:
    KeepAlive(ClusterConnection &cluster, const Settings &settings)
        : cluster_(cluster), settings_(settings)
    {
    }

    // Reads the interval and schedules the first line feed one interval from now. QUIRK: read only
    // here, so a change takes effect at the next start.
    void setUp(qint64 now);
    void onTick(qint64 now) override;

    qint64 interval() const { return interval_; }
    qint64 nextDue() const { return next_; }

private:
    void run();

    ClusterConnection &cluster_;
    const Settings &settings_;
    qint64 interval_ = 0;
    qint64 next_ = 0;
};
