#pragma once
// One user connected to the demo node: the login, the command lines the user sends, and what the
// node writes back. Owned by DemoNode, which answers the commands that concern every user.
#include <QByteArray>
#include <QObject>

class QTcpSocket;

class NodeSession : public QObject
{
    Q_OBJECT
public:
    NodeSession(QTcpSocket *socket, const QByteArray &nodeCall, bool askLogin, QObject *parent);

    bool online() const { return online_; }
    const QByteArray &call() const { return call_; }
    // Writes as they come; a flood cuts its lines across writes on purpose.
    void write(const QByteArray &text);
    void writeLine(const QByteArray &line) { write(line + "\r\n"); }
    void prompt();
    void close();

signals:
    void loggedIn(NodeSession *session);
    void command(NodeSession *session, const QByteArray &line);
    void closed(NodeSession *session);

private:
    void onReadyRead();
    void onLine(const QByteArray &line);
    void welcome();

    QTcpSocket *socket_;
    QByteArray nodeCall_;
    QByteArray call_ = "GUEST";
    QByteArray partial_;
    bool online_ = false;
};
