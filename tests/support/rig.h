#pragma once
// A controller wired to recording fakes, a fake clock and a settings file in a temporary folder.
#include "connectioncontroller.h"
#include "fakes.h"
#include "inifile.h"

#include <QTemporaryDir>

struct Rig {
    QTemporaryDir dir;
    FakeClock clock;
    RecordingStatusBar bar;
    RecordingLink link;
    RecordingSpots spots;
    FakeScript script;
    IniFile settings{dir.filePath(QStringLiteral("DORIVIDE.INI"))};
    ConnectionController ctl{{&clock, &bar, &link, &spots, &script, &settings}};
    qint64 start = 0;

    explicit Rig(bool tcpMode = false)
    {
        script.controller = &ctl;
        start = clock.t;
        ctl.setUp(tcpMode);
    }
    void tickAt(qint64 secondsAfterStart)
    {
        clock.t = start + secondsAfterStart;
        ctl.tick();
    }
    // Ticks every 3 seconds from the current time up to and including the given time.
    void tickUntil(qint64 secondsAfterStart)
    {
        while (clock.t + 3 <= start + secondsAfterStart) {
            clock.t += 3;
            ctl.tick();
        }
    }
    // Brings the connection up to the given sub-state: 14, 31 or 16.
    void bringUpTo(int subState)
    {
        tickAt(31);
        tickAt(34);
        if (subState == conn::Connecting)
            return;
        ctl.route("*** Connected with Socket", conn::LinkUp);
        if (subState == conn::ConnectScript)
            return;
        tickAt(37);
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};
