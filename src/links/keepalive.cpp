/*
 * Sends a bare line feed to the cluster on a schedule. setUp must run first: it reads the interval
 * and fixes the first due time. Each tick past that time then moves the due time on by one
 * interval, and a line is sent only while the connection is online.
 */
#include "keepalive.h"

#include "numtext.h"
#include "schedule.h"
#include "settings.h"
#include "texts.h"
#include "trace.h"

namespace {
constexpr qint64 SecondsPerMinute = 60;
}

void KeepAlive::setUp(qint64 now)
{
    const QByteArray minutes = settings_.read(keys::NodesTimeout);
    traceLine(minutes);
    // The setting is in minutes: "5" gives 300 seconds, while 0 or a negative count gives Never.
    interval_ = schedule::intervalOrNever(qint64(atoiPrefix(minutes)) * SecondsPerMinute);
    next_ = now + interval_;
}

void KeepAlive::onTick(qint64 now)
{
    if (next_ < now)
        run();
}

void KeepAlive::run()
{
    // The due time moves on even when nothing is sent, so an idle connection is not checked again
    // on every tick.
    next_ += interval_;
    traceLine(texts::KeepAliveDue);
    if (cluster_.connState() == conn::Idle)
        return;
    traceLine(texts::KeepAliveNotIdle);
    if (cluster_.connSubState() != conn::Online)
        return;
    traceLine(texts::KeepAliveSending);
    cluster_.sendToCluster({}, "\n", 'D', ClusterConnection::Tracing::Shown);
}
