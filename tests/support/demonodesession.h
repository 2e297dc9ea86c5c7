#pragma once
// A session over TCP against the demo node on loopback, as the end-to-end tests meet it: the node
// (no spots of its own), a settings file that names it, another user who spots a station before
// the session comes, and the login typed as the operator would once the node asks for it. The
// tests make the Session themselves, each with the ports and the clock it needs.
#include "demonode.h"
#include "inifile.h"
#include "session.h"
#include "sessionfakes.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

struct DemoNodeSession {
    static constexpr int Patience = 10000; // ms; only waits for socket events, never measures them

    DemoNode node{[] {
        DemoNode::Options o;
        o.spotsPerMinute = 0;
        return o;
    }()};
    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("DORIVIDE.INI"))};
    QTcpSocket other; // the other user's connection
    QByteArray otherSaw;

    DemoNodeSession()
    {
        node.listen(QHostAddress::LocalHost, 0);
        settings.write(keys::TcpIp, "1");
        settings.write(keys::TcpAdr, "127.0.0.1");
        settings.write(keys::TcpPort, QByteArray::number(node.serverPort()));
        QObject::connect(&other, &QTcpSocket::readyRead, [this] { otherSaw += other.readAll(); });
    }

    // Another user logs in as G0XYZ and sends a spot command ("DX 7012.5 ja1brk cq cq"); true
    // once the node announced `call`.
    bool spotByAnotherUser(const QByteArray &dxCommand, const QByteArray &call)
    {
        other.connectToHost(QHostAddress::LocalHost, node.serverPort());
        if (!QTest::qWaitFor([&] { return otherSaw.contains("login: "); }, Patience))
            return false;
        other.write("g0xyz\r\n");
        if (!QTest::qWaitFor([&] { return otherSaw.contains("dxdemo >"); }, Patience))
            return false;
        other.write(dxCommand + "\r\n");
        return QTest::qWaitFor([&] { return otherSaw.contains(call); }, Patience);
    }

    // The session's first attempt, 31 seconds after start on its fake clock, and the login as
    // N0CALL typed when the node asks; true once the node's prompt came.
    static bool logIn(Session &session, FakeClock &clock, const RecordingTerminal &terminal)
    {
        clock.t += 31;
        session.tick();
        session.tick();
        if (!QTest::qWaitFor([&] { return session.controller().isConnected(); }, Patience) ||
            !QTest::qWaitFor([&] { return terminal.all().contains("login: "); }, Patience))
            return false;
        session.sendTypedLine("n0call\n");
        return QTest::qWaitFor([&] { return terminal.all().contains("dxdemo >"); }, Patience);
    }
};
