/*
 * Runs a TCP server that acts as a small DX cluster node under the call DEMO-1. Each accepted
 * socket is wrapped in a NodeSession kept in sessions_, and the command lines it reports go to
 * onCommand, which answers the known commands and sends a prompt after each one except a logout.
 * Spots from the DX command or from the timer-driven generator all pass through spot(), which
 * keeps the newest in recent_ for SH/DX and sends a DX de line to every online session. A flood
 * option also sends many generated lines to each new session in random-sized writes, once that
 * session is logged in.
 */
#include "demonode.h"

#include "nodesession.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace {
const QByteArray nodeCall = "DEMO-1";
// recent_ holds at most this many spots, newest first.
constexpr size_t RecentSpots = 50;
// SH/DX lists at most this many of them.
constexpr int ShowDxLines = 10;
// bounded() excludes its limit, so each flood write is 1 to 1400 bytes.
constexpr qsizetype MaxFloodWrite = 1400;
} // namespace

DemoNode::DemoNode(const Options &options, QObject *parent) : QObject(parent), options_(options)
{
    connect(&server_, &QTcpServer::newConnection, this, &DemoNode::onNewConnection);
    // At a rate of zero or below, no timer runs and no spots are streamed.
    if (options_.spotsPerMinute > 0) {
        // A short period so that high rates come out evenly; the count follows the clock.
        stream_.setInterval(options_.spotsPerMinute > 60 ? 10 : 1000);
        connect(&stream_, &QTimer::timeout, this, &DemoNode::onStreamTick);
        // The clock starts with the timer, so the number of spots due in onStreamTick counts from
        // construction.
        streamClock_.start();
        stream_.start();
    }
}

bool DemoNode::listen(const QHostAddress &address, quint16 port)
{
    return server_.listen(address, port);
}

void DemoNode::onNewConnection()
{
    // Drains every pending socket, since one newConnection signal can stand for several
    // connections.
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        auto *session = new NodeSession(socket, nodeCall, options_.askLogin, this);
        connect(session, &NodeSession::command, this, &DemoNode::onCommand);
        // The session leaves the list before deleteLater, so broadcast never writes to it, and the
        // delete waits until this signal handler has returned.
        connect(session, &NodeSession::closed, this, [this](NodeSession *s) {
            sessions_.removeAll(s);
            s->deleteLater();
        });
        sessions_ << session;
        // A session already online is flooded at once; otherwise loggedIn later passes the session
        // to flood.
        if (options_.floodCount > 0) {
            if (session->online())
                flood(session);
            else
                connect(session, &NodeSession::loggedIn, this, &DemoNode::flood);
        }
    }
}

void DemoNode::onCommand(NodeSession *session, const QByteArray &line)
{
    const QByteArray upper = line.toUpper();
    // The word is matched in upper case, but rest comes from the original line so announce and
    // comment text keep their case: "ann hello All" gives ANN and "hello All".
    const QByteArray word = upper.split(' ').value(0);
    const QByteArray rest = line.mid(word.size()).trimmed();
    if (word.isEmpty()) {
        // An empty line (a keep-alive) gets only the prompt.
    } else if (word == "SH/DX" || word == "SHOW/DX") {
        showDx(session);
    } else if (word == "SH/WWV" || word == "SHOW/WWV") {
        showWwv(session);
    } else if (word == "ANNOUNCE" || word == "ANN" || word == "AN") {
        // Sent to all online sessions, the sender included, with CR LF added here.
        broadcast("To ALL de " + session->call() + ": " + rest + "\r\n");
    } else if (word == "DX") {
        userSpot(session, rest);
    } else if (word == "BYE" || word == "B" || word == "QUIT" || word == "Q") {
        // Returns before the prompt because the session is closed.
        session->writeLine("73 de " + nodeCall);
        session->close();
        return;
    } else {
        session->writeLine("Sorry, command not recognised: " + line);
    }
    session->prompt();
}

void DemoNode::showDx(NodeSession *session)
{
    if (recent_.empty())
        session->writeLine("No spots yet.");
    int n = 0;
    for (const DemoSpot &s : recent_) {
        // The count is checked before each write, so at most ShowDxLines of the newest spots are
        // listed.
        if (n++ == ShowDxLines)
            break;
        session->write(listingLine(s));
    }
}

void DemoNode::showWwv(NodeSession *session)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    session->writeLine(
        "Date        Hour   SFI   A   K Forecast                               Logger");
    for (int back = 0; back < 3; ++back) {
        // Three rows, each three hours earlier, with the hour rounded down to a multiple of three:
        // 14 becomes 12.
        const QDateTime t = now.addSecs(-3 * 3600 * back);
        const QByteArray date = t.toString(QStringLiteral("d-MMM-yyyy")).toLatin1();
        session->writeLine(date.leftJustified(11) + ' ' +
                           QByteArray::number(t.time().hour() / 3 * 3).rightJustified(4) +
                           QByteArray::number(142 + back).rightJustified(6) +
                           QByteArray::number(8 - back).rightJustified(4) +
                           QByteArray::number(2).rightJustified(4) +
                           " No Storms -> No Storms                <VE7CC>");
    }
}

void DemoNode::userSpot(NodeSession *session, const QByteArray &args)
{
    // simplified collapses runs of spaces: "14025 g0aaa cq test" gives 14025.0, G0AAA and the
    // comment "cq test".
    const QList<QByteArray> words = args.simplified().split(' ');
    bool ok = false;
    const double khz = words.value(0).toDouble(&ok);
    if (!ok || khz <= 0 || words.size() < 2) {
        session->writeLine("Sorry, use: DX <frequency in kHz> <call> <comment>");
        return;
    }
    DemoSpot s;
    s.spotter = session->call();
    s.frequency = QByteArray::number(khz, 'f', 1);
    // The call is cut to 12 characters and the comment to 30.
    s.dxCall = words[1].toUpper().left(12);
    s.comment = words.mid(2).join(' ').left(30);
    s.time = QDateTime::currentDateTimeUtc();
    spot(s);
}

void DemoNode::spot(const DemoSpot &s)
{
    // Newest first; once the list passes RecentSpots, the oldest is dropped.
    recent_.push_front(s);
    if (recent_.size() > RecentSpots)
        recent_.pop_back();
    broadcast(dxDeLine(s));
}

void DemoNode::broadcast(const QByteArray &text)
{
    for (NodeSession *s : std::as_const(sessions_)) {
        if (s->online())
            s->write(text);
    }
}

void DemoNode::onStreamTick()
{
    // due is the total number of spots owed since the start: at 120 per minute after 30000 ms it
    // is 60, and the loop sends every one not yet sent, so a late tick catches up.
    const qint64 due = qint64(options_.spotsPerMinute * double(streamClock_.elapsed()) / 60000.0);
    for (; streamed_ < due; ++streamed_)
        spot(generator_.next(QDateTime::currentDateTimeUtc()));
}

void DemoNode::flood(NodeSession *session)
{
    // Lines cut across writes at random places, as a busy node's socket would deliver them.
    QByteArray all;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < options_.floodCount; ++i)
        all += dxDeLine(generator_.next(now));
    // The cuts ignore line boundaries; the last mid may return fewer than n bytes, and the loop
    // then ends.
    for (qsizetype at = 0; at < all.size();) {
        const qsizetype n = 1 + QRandomGenerator::global()->bounded(MaxFloodWrite);
        session->write(all.mid(at, n));
        at += n;
    }
}
