#pragma once
// The client's side of a session in radio mode for the tests that run it against a real engine:
// a private runtime directory, a settings file with the own call, the cluster call DEMO-1, a
// login script and a beacon file, recording fakes for the desk's ports, and the Session on a
// fake clock, started once the engine is there. The tests add the engine and the air.
#include "inifile.h"
#include "packetenginelink.h"
#include "runtimedir.h"
#include "session.h"
#include "sessionfakes.h"
#include "spin.h"
#include "tempfile.h"

#include <QTemporaryDir>

#include <memory>

struct RadioSessionRig {
    PrivateRuntimeDir runtime;
    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("DORIVIDE.INI"))};
    FakeClock clock;
    qint64 start = clock.t;
    SessionFakes fakes;
    std::unique_ptr<Session> session;

    RadioSessionRig(const QByteArray &myCall, int port, const QByteArray &beacon)
    {
        settings.write(keys::TcpIp, "0");
        settings.write(keys::Port, QByteArray::number(port));
        settings.write(keys::MyCall, myCall);
        settings.write(keys::ClusterCall, "DEMO-1");
        settings.write(keys::Redirect, "1");
        settings.write(keys::ScriptConnect,
                       writeFile("login.scr", "WAITSEARCH login:\nSEND N0CALL\n"));
        settings.write(keys::BTextFile, writeFile("beacon.txt", beacon));
    }
    QByteArray writeFile(const char *name, const QByteArray &content)
    {
        return writeTempFile(dir, name, content);
    }
    // The session set up with its engine; true once the engine's set-up has finished.
    bool startSession()
    {
        session = std::make_unique<Session>(settings, &clock);
        session->setUp(fakes.ports());
        return spinUntil([this] { return session->engineLink()->setUpFinished(); });
    }
    ConnectionController &ctl() { return session->controller(); }
    void tickAt(qint64 secondsAfterStart)
    {
        clock.t = start + secondsAfterStart;
        session->tick();
    }
};
