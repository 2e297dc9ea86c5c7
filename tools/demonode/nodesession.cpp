/*
 * Turns one TCP socket into a line-based user session: bytes are gathered into lines, the first
 * non-empty line is taken as the user's call when a login is asked for, and each later line is
 * trimmed and passed on through the command signal for DemoNode to answer. The session owns its
 * socket through reparenting, reports login and disconnection through signals, and writes straight
 * to the socket.
 */
#include "nodesession.h"

#include <QDateTime>
#include <QTcpSocket>

namespace {
// A user who never ends a line cannot make the node grow without bound.
constexpr qsizetype MaxLine = 1024;
} // namespace

NodeSession::NodeSession(QTcpSocket *socket, const QByteArray &nodeCall, bool askLogin,
                         QObject *parent)
    : QObject(parent), socket_(socket), nodeCall_(nodeCall)
{
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &NodeSession::onReadyRead);
    // The session passes itself so its owner can tell which entry of its list has gone.
    connect(socket_, &QTcpSocket::disconnected, this, [this] { emit closed(this); });
    if (askLogin)
        write("login: ");
    else
        welcome();
}

void NodeSession::write(const QByteArray &text)
{
    socket_->write(text);
}

void NodeSession::prompt()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    writeLine(call_ + " de " + nodeCall_ + ' ' +
              now.toString(QStringLiteral("d-MMM-yyyy HHmm")).toLatin1() + "Z dxdemo >");
}

void NodeSession::close()
{
    socket_->disconnectFromHost();
}

void NodeSession::onReadyRead()
{
    const QByteArray data = socket_->readAll();
    // CR and LF each end a line; a CR with nothing before it gives no line, but an LF always does,
    // so "SH/DX\r\n" gives "SH/DX" and then an empty line. Bytes past MaxLine are dropped until
    // the line ends.
    for (const char c : data) {
        if (c == '\r' || c == '\n') {
            if (!partial_.isEmpty() || c == '\n')
                onLine(partial_);
            partial_.clear();
        } else if (partial_.size() < MaxLine) {
            partial_ += c;
        }
    }
}

void NodeSession::onLine(const QByteArray &line)
{
    if (!online_) {
        const QByteArray call = line.trimmed().toUpper();
        // A blank line during the login only asks again; the session stays offline.
        if (call.isEmpty()) {
            write("login: ");
            return;
        }
        // The call is kept to at most 12 bytes.
        call_ = call.left(12);
        welcome();
        return;
    }
    emit command(this, line.trimmed());
}

void NodeSession::welcome()
{
    online_ = true;
    writeLine("Hello " + call_ + ", this is " + nodeCall_ + ", a demo DX cluster node.");
    writeLine("Commands: SH/DX, SH/WWV, ANNOUNCE <text>, DX <freq> <call> <comment>, BYE");
    prompt();
    emit loggedIn(this);
}
