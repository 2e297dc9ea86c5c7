#pragma once
// The beacon: sends the beacon text file as unproto frames to "BEACON" on its own schedule and on
// the operator's command. Runs as a tick task of the connection controller, sends through the
// cluster connection and tells the terminal once why a beacon file that is there was not sent.
#include "filerule.h"
#include "ports.h"

#include <QByteArray>

class Settings;

class Beacon : public TickTask
{
public:
    // The first beacon goes out this long after set-up (and after the settings are read again).
    static constexpr qint64 FirstDelay = 10;
    static constexpr qint64 MaxFrame = 255;

    Beacon(ClusterConnection &cluster, const Settings &settings, Terminal *terminal = nullptr)
        : cluster_(cluster), settings_(settings), terminal_(terminal)
    {
    }

    // Reads the interval and the file name; the next beacon is due FirstDelay seconds from now.
    // Used at set-up and again when the operator has changed the settings.
    void readSettings(qint64 now);
    void onTick(qint64 now) override;
    // What a send did, for the operator's command to tell: the file was not there, it is there but
    // was refused (told in the terminal; readProblem() says why), it held no text, or its frames
    // went out.
    enum class Outcome { NotFound, Refused, Empty, Sent };
    // Sends the file now, in frames of at most MaxFrame bytes of it. QUIRK: the schedule moves one
    // interval from its previous due time, so the operator's "&Beacon TX" also pushes the next
    // scheduled beacon one interval out.
    Outcome send();
    // The operator's "&Beacon TX": a send that tells a refused file again.
    Outcome sendForOperator();

    qint64 interval() const { return interval_; }
    qint64 nextDue() const { return next_; }
    const QByteArray &fileName() const { return fileName_; }
    // Why the last send() read nothing (empty: the file was read), for whoever tells the operator.
    const QByteArray &readProblem() const { return readProblem_; }

private:
    ClusterConnection &cluster_;
    const Settings &settings_;
    Terminal *terminal_;
    filerule::ProblemMemory problems_;
    qint64 interval_ = 0;
    qint64 next_ = 0;
    QByteArray fileName_;
    QByteArray readProblem_;
};
