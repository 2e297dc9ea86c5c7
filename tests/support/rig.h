#pragma once
// A controller wired to recording fakes, a fake clock and a settings file in a temporary folder.
#include "connectioncontroller.h"
#include "fakes.h"
#include "inifile.h"

#include <QFile>
#include <QTemporaryDir>

struct Rig {
    QTemporaryDir dir;
    FakeClock clock;
    RecordingStatusBar bar;
    RecordingLink link;
    RecordingSpots spots;
    FakeScript script;
    IniFile settings{dir.filePath(QStringLiteral("DORIVIDE.INI"))};
    RecordingTerminal terminal;
    ConnectionController ctl{{&clock, &bar, &link, &spots, &script, &settings, &terminal}};
    qint64 start = 0;

    explicit Rig(bool tcpMode = false)
    {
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
        ctl.linkUp();
        if (subState == conn::ConnectScript)
            return;
        tickAt(37);
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Writes a script file into the rig's folder and names it in the given setting
    // (SCRIPTCONNECT unless told otherwise); returns its path as the setting holds it.
    QByteArray useScript(const QByteArray &content = {}, const StringKey &key = keys::ScriptConnect,
                         const char *name = "login.scr")
    {
        const QString file = path(name);
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        f.close();
        const QByteArray setting = QFile::encodeName(file);
        settings.write(key, setting);
        return setting;
    }
};
