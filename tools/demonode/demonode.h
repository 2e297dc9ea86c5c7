#pragma once
// The demo cluster node: accepts users on a TCP port, answers their commands, passes
// announcements and spots on to every user and sends a stream of spots. Holds NodeSessions.
#include "spotgenerator.h"

#include <QElapsedTimer>
#include <QList>
#include <QTcpServer>
#include <QTimer>

#include <deque>

class NodeSession;

class DemoNode : public QObject
{
    Q_OBJECT
public:
    struct Options {
        bool askLogin = true;
        double spotsPerMinute = 3;
        int floodCount = 0; // spots sent to each user right after login, as fast as it takes them
    };

    DemoNode(const Options &options, QObject *parent = nullptr);
    bool listen(const QHostAddress &address, quint16 port);
    quint16 serverPort() const { return server_.serverPort(); }

private:
    void onNewConnection();
    void onCommand(NodeSession *session, const QByteArray &line);
    void onStreamTick();
    void flood(NodeSession *session);
    void spot(const DemoSpot &spot);
    void showDx(NodeSession *session);
    void showWwv(NodeSession *session);
    void userSpot(NodeSession *session, const QByteArray &args);
    void broadcast(const QByteArray &text);

    Options options_;
    QTcpServer server_;
    QList<NodeSession *> sessions_;
    SpotGenerator generator_;
    std::deque<DemoSpot> recent_; // newest first
    QTimer stream_;
    QElapsedTimer streamClock_;
    qint64 streamed_ = 0;
};
