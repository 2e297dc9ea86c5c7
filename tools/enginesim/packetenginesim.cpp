/*
 * Plays the engine behind a ConversationServer: the server calls acceptTopic, poke, request and
 * startAdvise for each client conversation, and the answers come from the options, with refuseStep
 * refusing one set-up step. Records poked on the monitor conversation drive links: 'S' opens or
 * closes a Bridge, a TCP socket to the cluster node kept in links_ by station call, and 'D' writes
 * to it. Node text, link status, heard stations and test records go back to the client through
 * sendRaw on every conversation but the monitor one. Unproto frames come out as monitorLine,
 * actions as note.
 */
#include "packetenginesim.h"

#include "enginenames.h"
#include "enginerecord.h"

#include <QDateTime>
#include <QTcpSocket>

namespace {

// Stations the engine "hears" now and then.
const QByteArrayList HeardCalls{"G4ABC-7", "DL1XYZ", "SV1QRM-2", "EA8/ON4AA", "W1AW-5"};
// heard_ keeps only the newest MaxHeard lines.
constexpr int MaxHeard = 50;

// What a packet node sends: lines end with CR alone.
QByteArray packetLineEnds(const QByteArray &text, bool &lastWasCr)
{
    // An LF becomes CR unless it follows a CR, so "a\r\nb\n" gives "a\rb\r"; lastWasCr carries
    // across reads, so a CR LF split between two reads still gives one CR.
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            if (!lastWasCr)
                out += '\r';
        } else {
            out += c;
        }
        lastWasCr = c == '\r';
    }
    return out;
}

} // namespace

PacketEngineSim::PacketEngineSim(const Options &options, QObject *parent)
    : QObject(parent), options_(options), server_(engine::Service, *this),
      silentPokesLeft_(options.silentPokes)
{
    // onNodeText steps through the text by packetLength, so at least 1 keeps that loop moving.
    options_.packetLength = qMax(1, options_.packetLength);
    connect(&heardTimer_, &QTimer::timeout, this, &PacketEngineSim::sendHeardTick);
}

PacketEngineSim::~PacketEngineSim()
{
    // While this object is whole: the server reports every conversation's end to it, and a
    // socket that goes reports its end too.
    server_.shutDown();
    // Each socket drops its connections to this object before abort, so its disconnected and
    // errorOccurred handlers cannot run on a half-destroyed object.
    for (auto &[call, link] : links_) {
        link.socket->disconnect(this);
        link.socket->abort();
    }
}

bool PacketEngineSim::start()
{
    // The timers start only once listening works; each single shot counts from this call.
    if (!server_.listen())
        return false;
    if (options_.heardSeconds > 0)
        heardTimer_.start(options_.heardSeconds * 1000);
    if (options_.dropAfterSeconds > 0)
        QTimer::singleShot(options_.dropAfterSeconds * 1000, this,
                           &PacketEngineSim::dropConversations);
    if (options_.incomingConnectSeconds > 0)
        QTimer::singleShot(options_.incomingConnectSeconds * 1000, this,
                           [this] { sendIncomingConnect("XX1XX"); });
    if (options_.unknownRecordSeconds > 0)
        QTimer::singleShot(options_.unknownRecordSeconds * 1000, this,
                           [this] { sendUnknownRecord(); });
    return true;
}

bool PacketEngineSim::acceptTopic(const QByteArray &topic)
{
    // The monitor topic, the data topic and any topic registered with 'X' are accepted unless
    // refuseStep names their step; every other topic is refused with a note.
    if (topic == engine::MonitorTopic)
        return options_.refuseStep != 3;
    if (topic == engine::DataTopic || topics_.contains(topic))
        return options_.refuseStep != 5;
    emit note("refused unknown topic " + topic);
    return false;
}

ConversationHandler::Answer PacketEngineSim::poke(ServerConversation &conversation,
                                                  const QByteArray &item, const QByteArray &data)
{
    const bool monitor = conversation.topic() == engine::MonitorTopic;
    // Registration is a MonData poke holding an 'X' record whose text is the topic; registering a
    // topic again still gets Ack but does not add it twice.
    if (monitor && item == engine::MonData) {
        const std::optional<EngineRecord> r = EngineRecord::decode(data);
        if (options_.refuseStep == 4 || !r || r->kind != 'X')
            return Answer::Nack;
        if (!topics_.contains(r->text))
            topics_ << r->text;
        emit note("registered topic " + r->text);
        return Answer::Ack;
    }
    if (monitor && item == engine::InfoData)
        return onRecord(data);
    if (!monitor && item == engine::InfoData) {
        if (options_.refuseStep == 7)
            return Answer::Nack;
        // The own call ends at the first NUL if there is one, so "G0AAA\0" gives "G0AAA"; each
        // accepted call is appended, repeats included.
        const qsizetype nul = data.indexOf('\0');
        const QByteArray call = nul >= 0 ? data.left(nul) : data;
        if (call.isEmpty())
            return Answer::Nack;
        myCalls_ << call;
        emit note("MyCall " + call);
        return Answer::Ack;
    }
    return Answer::Nack;
}

ConversationHandler::Answer PacketEngineSim::onRecord(const QByteArray &bytes)
{
    // Every record is kept before anything else, including those left unanswered and those that do
    // not decode.
    records_ << bytes;
    if (silentPokesLeft_ > 0) {
        --silentPokesLeft_;
        return Answer::Silent;
    }
    const std::optional<EngineRecord> r = EngineRecord::decode(bytes);
    if (!r)
        return Answer::Nack;
    switch (r->kind) {
    // An 'S' record's text "C" asks for a connect and "D" for a disconnect; anything else gets
    // Nack.
    case 'S':
        if (r->text == "C")
            openLink(r->port, r->destination);
        else if (r->text == "D")
            closeLink(r->port, r->destination);
        else
            return Answer::Nack;
        return Answer::Ack;
    case 'D': {
        auto it = links_.find(r->destination);
        // Text for a station without an up link is shown with its CRs as spaces, so it stays on
        // one note line.
        if (it == links_.end() || !it->second.up) {
            // A station that connected over the air (no node behind it): show what it is told.
            emit note("to " + r->destination + ": " + QByteArray(r->text).replace('\r', ' '));
            return Answer::Ack;
        }
        // Text for an up link goes to the node unchanged.
        it->second.socket->write(r->text);
        return Answer::Ack;
    }
    case 'M':
    case 'V': {
        // Ports count from 1 in the monitor: port 0, source G0AAA, destination CQ and digipeater
        // WIDE1 give "1:Fm G0AAA To CQ Via WIDE1 <UI>: " and the text, with trailing CR and LF
        // removed and inner CRs made newlines.
        QByteArray line =
            QByteArray::number(r->port + 1) + ":Fm " + r->source + " To " + r->destination;
        if (!r->digipeaters.isEmpty())
            line += " Via " + r->digipeaters.join(',');
        QByteArray text = r->text;
        while (text.endsWith('\r') || text.endsWith('\n'))
            text.chop(1);
        line += " <UI>: " + text.replace('\r', '\n');
        emit monitorLine(line);
        return Answer::Ack;
    }
    default:
        return Answer::Nack;
    }
}

ConversationHandler::Reply PacketEngineSim::request(ServerConversation &conversation,
                                                    const QByteArray &item)
{
    // Requests are answered only on the monitor conversation; everything else gets an empty Reply.
    if (conversation.topic() != engine::MonitorTopic)
        return {};
    if (item == engine::Ports) {
        if (options_.refuseStep == 9)
            return {};
        return {Answer::Ack, portsReply()};
    }
    if (item == engine::Heard)
        return {Answer::Ack, QByteArrayList(heard_).join('\n') + '\0'};
    if (item == engine::Users)
        return {Answer::Ack, linkedStations().join('\n') + '\0'};
    return {};
}

QByteArray PacketEngineSim::portsReply() const
{
    // isNull rather than isEmpty, so a portsReply set to empty bytes is still sent as is. The
    // default ports give "2;144.800 MHz 1200 Bd;438.300 MHz 9600 Bd" and a NUL.
    if (!options_.portsReply.isNull())
        return options_.portsReply;
    QByteArray reply = QByteArray::number(options_.ports.size());
    for (const QByteArray &name : options_.ports)
        reply += ';' + name;
    return reply + '\0';
}

ConversationHandler::Answer PacketEngineSim::startAdvise(ServerConversation &conversation,
                                                         const QByteArray &item)
{
    // Advise loops run only on data conversations, where refuseStep 6 and 8 refuse the INFODATA
    // and STATUSDATA loops.
    if (conversation.topic() == engine::MonitorTopic)
        return Answer::Nack;
    if (item == engine::InfoData)
        return options_.refuseStep == 6 ? Answer::Nack : Answer::Ack;
    if (item == engine::StatusData)
        return options_.refuseStep == 8 ? Answer::Nack : Answer::Ack;
    return Answer::Nack;
}

void PacketEngineSim::openLink(quint8 port, const QByteArray &station)
{
    // operator[] creates the entry if there is none; a connect for a link already up only repeats
    // the status.
    Bridge &link = links_[station];
    if (link.up) {
        sendStatus(port, "*** CONNECTED With Station " + station);
        return;
    }
    link.port = port;
    link.socket = std::make_unique<QTcpSocket>();
    QTcpSocket *socket = link.socket.get();
    emit note("connecting to " + station + " at " + options_.nodeHost.toLatin1() + ':' +
              QByteArray::number(options_.nodePort));
    // The handlers capture the station call, not an iterator, and look the link up again, because
    // forgetLink may already have erased it.
    connect(socket, &QTcpSocket::connected, this, [this, station, port] {
        if (auto it = links_.find(station); it != links_.end())
            it->second.up = true;
        sendStatus(port, "*** CONNECTED With Station " + station);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, station] { onNodeText(station); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, station, port] {
        auto it = links_.find(station);
        // A failure before the link came up removes it and reports RETRYOUT; an up link's end is
        // left to the disconnected handler.
        if (it == links_.end() || it->second.up)
            return; // an open link ends in disconnected()
        forgetLink(it);
        sendStatus(port, "*** DISCONNECTED RETRYOUT With Station " + station);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, station, port] {
        auto it = links_.find(station);
        if (it == links_.end())
            return;
        // Text the node sent just before closing is passed on before the link is forgotten.
        onNodeText(station);
        it = links_.find(station);
        if (it == links_.end())
            return;
        forgetLink(it);
        sendStatus(port, "*** DISCONNECTED From Station " + station);
    });
    socket->connectToHost(options_.nodeHost, options_.nodePort);
}

void PacketEngineSim::closeLink(quint8 port, const QByteArray &station)
{
    auto it = links_.find(station);
    if (it != links_.end()) {
        // Signals are cut before abort so the disconnected handler does not send a second status;
        // the status below goes out even when no link existed.
        it->second.socket->disconnect(this);
        it->second.socket->abort();
        forgetLink(it);
    }
    sendStatus(port, "*** DISCONNECTED From Station " + station);
}

// The socket goes from the event loop: one of its own signals may be running.
void PacketEngineSim::forgetLink(std::map<QByteArray, Bridge>::iterator it)
{
    // Erasing the entry would delete the socket at once; release hands it to deleteLater instead.
    it->second.socket.release()->deleteLater();
    links_.erase(it);
}

void PacketEngineSim::onNodeText(const QByteArray &station)
{
    auto it = links_.find(station);
    if (it == links_.end())
        return;
    Bridge &link = it->second;
    const QByteArray text = packetLineEnds(link.socket->readAll(), link.lastWasCr);
    // Cuts the text into records of at most packetLength bytes: 300 bytes with 128 give 128, 128
    // and 44.
    for (qsizetype at = 0; at < text.size(); at += options_.packetLength) {
        InboundRecord r;
        r.port = link.port;
        r.kind = 'D';
        r.source = station;
        r.text = text.mid(at, options_.packetLength);
        sendRaw(engine::InfoData, r.encode());
    }
}

void PacketEngineSim::sendStatus(quint8 port, const QByteArray &text)
{
    emit note(text);
    InboundRecord r;
    r.port = port;
    r.kind = 'C';
    // Status text ends in CR like the rest of the packet text.
    r.text = text + '\r';
    sendRaw(engine::StatusData, r.encode());
}

void PacketEngineSim::sendRaw(const QByteArray &item, const QByteArray &record)
{
    // The monitor conversation never gets these records; every other conversation gets the advise
    // call.
    for (ServerConversation *c : server_.conversations()) {
        if (c->topic() != engine::MonitorTopic)
            c->advise(item, record);
    }
}

void PacketEngineSim::sendIncomingConnect(const QByteArray &call, int port)
{
    sendStatus(quint8(port), "*** CONNECTED To Station " + call);
}

void PacketEngineSim::sendUnknownRecord(char kind)
{
    InboundRecord r;
    r.kind = kind;
    sendRaw(engine::StatusData, r.encode());
}

void PacketEngineSim::sendHeard(const QByteArray &call, quint32 firstHeard, quint32 lastHeard,
                                int port)
{
    InboundRecord r;
    r.port = quint8(port);
    r.kind = 'H';
    r.call = call;
    r.firstHeard = firstHeard;
    r.lastHeard = lastHeard;
    heard_ << heardLine(r);
    // The oldest line is dropped once there are more than MaxHeard.
    if (heard_.size() > MaxHeard)
        heard_.removeFirst();
    sendRaw(engine::StatusData, r.encode());
}

void PacketEngineSim::sendHeardTick()
{
    const QByteArray call = HeardCalls.at(heardIndex_ % HeardCalls.size());
    const auto now = quint32(QDateTime::currentSecsSinceEpoch());
    // Stations and ports take turns; firstHeard lies 10 to 70 minutes back. The first tick reports
    // G4ABC-7 on port 0, heard first 1200 seconds ago, since heardIndex_ is 1 by then.
    const int port = options_.ports.isEmpty() ? 0 : heardIndex_ % int(options_.ports.size());
    ++heardIndex_;
    sendHeard(call, now - 600 * quint32(heardIndex_ % 7 + 1), now, port);
}

void PacketEngineSim::dropConversations()
{
    emit note("dropping every conversation");
    // The server stays listening, so the client can open new conversations.
    server_.closeAll();
}

QByteArrayList PacketEngineSim::linkedStations() const
{
    QByteArrayList up;
    // Links still connecting are left out; only those whose socket has connected count.
    for (const auto &[call, link] : links_) {
        if (link.up)
            up << call;
    }
    return up;
}
