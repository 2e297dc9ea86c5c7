#pragma once
// A Hamlib daemon with its dummy device (rigctld -m 1 or rotctld -m 1) on a free loopback port,
// started by the test and stopped when it goes, and the matching client (rigctl, rotctl) to read
// the device back.
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

class HamlibDaemon
{
public:
    enum Kind { Rig, Rotator };

    explicit HamlibDaemon(Kind kind, QStringList extra = {}) : kind_(kind), extra_(std::move(extra))
    {
    }
    ~HamlibDaemon() { stop(); }
    HamlibDaemon(const HamlibDaemon &) = delete;
    HamlibDaemon &operator=(const HamlibDaemon &) = delete;

    static QString daemonName(Kind kind) { return kind == Rig ? "rigctld" : "rotctld"; }
    static QString clientName(Kind kind) { return kind == Rig ? "rigctl" : "rotctl"; }
    static bool installed()
    {
        for (Kind kind : {Rig, Rotator}) {
            if (QStandardPaths::findExecutable(daemonName(kind)).isEmpty() ||
                QStandardPaths::findExecutable(clientName(kind)).isEmpty())
                return false;
        }
        return true;
    }

    // A port nobody listens on right now.
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // Starts the daemon and waits until it takes connections (on the given port, or a free one).
    bool start(quint16 port = 0)
    {
        port_ = port ? port : freePort();
        QStringList args{"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port_)};
        // A test that aborts takes its daemon with it.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start(daemonName(kind_), args + extra_);
        if (!process_.waitForStarted(5000))
            return false;
        QElapsedTimer waited;
        waited.start();
        // Listening is not enough: the daemon resets connections until its device is open, so it
        // is ready once its own client reads the device through it.
        while (waited.elapsed() < 10000) {
            if (answers())
                return true;
            if (process_.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    quint16 port() const { return port_; }
    QByteArray address() const { return "127.0.0.1:" + QByteArray::number(port_); }

    // The client's answer to commands ("f", "m" for the rig; "p" for the rotator), one value a
    // line.
    QList<QByteArray> ask(const QStringList &commands) const
    {
        QProcess client;
        client.start(clientName(kind_),
                     QStringList{"-m", "2", "-r", QString::fromLatin1(address())} + commands);
        client.waitForFinished(10000);
        QList<QByteArray> lines = client.readAllStandardOutput().trimmed().split('\n');
        for (QByteArray &line : lines)
            line = line.trimmed();
        return lines;
    }

private:
    bool answers() const
    {
        QProcess client;
        client.start(clientName(kind_), QStringList{"-m", "2", "-r", QString::fromLatin1(address()),
                                                    kind_ == Rig ? "f" : "p"});
        return client.waitForFinished(10000) && client.exitStatus() == QProcess::NormalExit &&
               client.exitCode() == 0;
    }

    Kind kind_;
    QStringList extra_;
    QProcess process_;
    quint16 port_ = 0;
};
