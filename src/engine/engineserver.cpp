/*
 * Serves the client's conversations for the packet engine and ties them to the radio ports. Record
 * pokes on the monitor topic's INFODATA item pass through poke() to onRecord(), are decoded as
 * EngineRecords and become calls, disconnects, link data or unproto frames on the port the record
 * names. The ports' signals come back through onLinkChanged, onData, onHeard and onMonitor, which
 * encode InboundRecords for sendRaw or advise the monitor conversations directly. checkBacklog and
 * the backlog_ timer watch the longest conversation queue and switch all links busy or ready. The
 * refuseStep and timed options make chosen steps fail on purpose.
 */
#include "engineserver.h"

#include "datalink.h"
#include "enginenames.h"
#include "enginerecord.h"

#include <QDateTime>

namespace {

// Items an unacknowledging client leaves waiting before the links tell their peers to hold on.
constexpr qsizetype BusyAbove = 200;
// Once busy, the links are released only when the longest queue is 50 or fewer items; the gap to
// BusyAbove keeps the state from flipping on every item.
constexpr qsizetype ReadyBelow = 50;
// Received data goes to the client in records of at most this many bytes.
constexpr qsizetype RecordText = 256;
// Data a link holds for the air before it refuses more from the client: about five minutes at
// 1200 bd. A client that writes faster than the air carries would otherwise fill the engine's
// memory without end.
constexpr qsizetype MaxWaitingForAir = 32 * 1024;

} // namespace

// silentPokesLeft_ starts from the option and is counted down in onRecord; the wall clock gives
// system seconds until setWallClock replaces it.
EngineServer::EngineServer(const Options &options, QList<RadioPort *> ports, CallBook &calls,
                           QObject *parent)
    : QObject(parent), options_(options), ports_(std::move(ports)), calls_(calls),
      server_(engine::Service, *this), silentPokesLeft_(options.silentPokes),
      wallClock_([] { return QDateTime::currentSecsSinceEpoch(); })
{
    // Each lambda captures the port's index, and that index is the port number in every record
    // (shown to people as i + 1), so ports_ must keep the order of the port list.
    for (int i = 0; i < ports_.size(); ++i) {
        RadioPort *p = ports_.at(i);
        connect(p, &RadioPort::linkChanged, this,
                [this, i](const QByteArray &l, const QByteArray &r, RadioPort::LinkChange c) {
                    onLinkChanged(i, l, r, c);
                });
        connect(p, &RadioPort::dataReceived, this,
                [this, i](const QByteArray &l, const QByteArray &r, const QByteArray &d) {
                    onData(i, l, r, d);
                });
        connect(p, &RadioPort::stationHeard, this,
                [this, i](const QByteArray &call) { onHeard(i, call); });
        connect(p, &RadioPort::monitor, this,
                [this, i](const QByteArray &line) { onMonitor(i, line); });
        connect(p, &RadioPort::note, this, [this, i](const QByteArray &line) {
            emit note("port " + QByteArray::number(i + 1) + ": " + line);
        });
    }
    // Only the accepted format versions are set; the rest of the policy keeps its default values.
    ServerPolicy policy;
    policy.versions = options_.wireVersions;
    server_.setPolicy(policy);
    connect(&server_, &ConversationServer::note, this, &EngineServer::note);
    // While busy, checkBacklog restarts this timer, so queues are looked at every half second even
    // when no air data arrives to trigger a check.
    backlog_.setInterval(500);
    connect(&backlog_, &QTimer::timeout, this, &EngineServer::checkBacklog);
}

EngineServer::~EngineServer()
{
    // The ports may be gone already, and the links end with the engine anyway.
    stopping_ = true;
    // stopping_ is set before the shutdown so that ended(), should it run for a closing
    // conversation, leaves the ports alone.
    server_.shutDown();
}

// Returns false only when listening was asked for and failed; then no timer is set and no port is
// started.
bool EngineServer::start(bool listen)
{
    if (listen && !server_.listen())
        return false;
    // Each misbehaviour timer fires once, counted from this call; a value of 0 or less leaves it
    // off.
    if (options_.dropAfterSeconds > 0)
        QTimer::singleShot(options_.dropAfterSeconds * 1000, this,
                           &EngineServer::dropConversations);
    if (options_.incomingConnectSeconds > 0)
        QTimer::singleShot(options_.incomingConnectSeconds * 1000, this,
                           [this] { sendStatus(0, "*** CONNECTED To Station XX1XX"); });
    if (options_.unknownRecordSeconds > 0)
        QTimer::singleShot(options_.unknownRecordSeconds * 1000, this,
                           [this] { sendUnknownRecord(); });
    for (RadioPort *p : ports_)
        p->start();
    return true;
}

// The monitor topic is refused only when refuseStep is 3; the data topic, and any topic registered
// earlier with an 'X' record, only when refuseStep is 5. Every other topic is refused and noted.
bool EngineServer::acceptTopic(const QByteArray &topic)
{
    if (topic == engine::MonitorTopic)
        return options_.refuseStep != 3;
    if (topic == engine::DataTopic || topics_.contains(topic))
        return options_.refuseStep != 5;
    emit note("refused unknown topic " + topic);
    return false;
}

ConversationHandler::Answer EngineServer::poke(ServerConversation &conversation,
                                               const QByteArray &item, const QByteArray &data)
{
    const bool monitor = conversation.topic() == engine::MonitorTopic;
    // A MONDATA poke on the monitor topic registers a data topic: the record must decode and be of
    // kind 'X', and its text becomes a topic acceptTopic takes. A topic registered twice is stored
    // once but acknowledged and noted each time.
    if (monitor && item == engine::MonData) {
        const std::optional<EngineRecord> r = EngineRecord::decode(data);
        if (options_.refuseStep == 4 || !r || r->kind != 'X')
            return Answer::Nack;
        if (!topics_.contains(r->text))
            topics_ << r->text;
        emit note("client registered topic " + r->text);
        return Answer::Ack;
    }
    if (monitor && item == engine::InfoData)
        return onRecord(data);
    // An INFODATA poke on a data topic carries the client's call, cut at the first NUL if there is
    // one: "AB1CD-2\0" gives "AB1CD-2"; an empty call is refused.
    if (!monitor && item == engine::InfoData) {
        if (options_.refuseStep == 7)
            return Answer::Nack;
        const qsizetype nul = data.indexOf('\0');
        const QByteArray call = nul >= 0 ? data.left(nul) : data;
        if (call.isEmpty())
            return Answer::Nack;
        // The call joins myCalls_ on every such poke, valid or not; only a valid AX.25 call goes
        // into the call book, as a non-gateway call, and the poke is acknowledged either way.
        myCalls_ << call;
        if (const std::optional<Ax25Address> a = Ax25Address::fromText(call)) {
            calls_.add(*a, false);
            emit note("own call " + a->text() + " (registered by the client)");
        } else {
            emit note("the client's call " + call +
                      " is no AX.25 call (1 to 6 letters and digits, SSID 0 to 15): calls from "
                      "it cannot go on the air");
        }
        return Answer::Ack;
    }
    return Answer::Nack;
}

// recordReceived is emitted before any check, so a record left unanswered or refused is still
// seen; while silentPokesLeft_ is above zero, each record uses one up and is neither answered nor
// carried out.
ConversationHandler::Answer EngineServer::onRecord(const QByteArray &bytes)
{
    emit recordReceived(bytes);
    if (silentPokesLeft_ > 0) {
        --silentPokesLeft_;
        return Answer::Silent;
    }
    const std::optional<EngineRecord> r = EngineRecord::decode(bytes);
    if (!r) {
        emit note("record refused: its lengths do not match its size");
        return Answer::Nack;
    }
    // Only kinds 'S', 'D', 'M' and 'V' go on. r->port counts from 0, so with 2 ports a record for
    // port 2 (named port 3 in the note) is refused.
    if (r->kind != 'S' && r->kind != 'D' && r->kind != 'M' && r->kind != 'V') {
        emit note("record of unknown kind '" + QByteArray(1, r->kind) + "' refused");
        return Answer::Nack;
    }
    if (r->port >= ports_.size()) {
        emit note("record for port " + QByteArray::number(r->port + 1) + " refused: there are " +
                  QByteArray::number(ports_.size()) + " ports");
        return Answer::Nack;
    }
    RadioPort *port = ports_.at(r->port);
    // badCall notes which call failed and yields Nack, so each caller returns its value.
    const auto badCall = [&](const QByteArray &which) {
        emit note("record refused: " + which + " is no AX.25 call");
        return Answer::Nack;
    };
    switch (r->kind) {
    case 'S':
        // An 'S' record with text "C" asks for a connect and with "D" for a disconnect; any other
        // text is refused.
        if (r->text == "C") {
            if (!port->isUp()) {
                // No TNC to call through: the client hears it at once, not after every retry.
                emit note("port " + QByteArray::number(r->port + 1) + " is down: cannot call " +
                          r->destination);
                sendStatus(r->port, "*** DISCONNECTED RETRYOUT With Station " + r->destination);
                return Answer::Ack;
            }
            emit note("port " + QByteArray::number(r->port + 1) + ": calling " + r->destination +
                      " from " + r->source);
            // A connect that cannot be made sends the retry-out status and also answers Nack.
            if (!port->connectTo(r->source, r->destination)) {
                // The client learns at once that this call cannot be made.
                sendStatus(r->port, "*** DISCONNECTED RETRYOUT With Station " + r->destination);
                return badCall(r->source + " or " + r->destination);
            }
            return Answer::Ack;
        }
        if (r->text == "D") {
            // A disconnect is acknowledged whether or not such a link exists.
            port->disconnectFrom(r->source, r->destination);
            return Answer::Ack;
        }
        return Answer::Nack;
    case 'D': {
        // A link with nothing waiting takes the data whatever its size; otherwise the total may
        // not pass MaxWaitingForAir. Example: 32000 bytes waiting plus 1000 more makes 33000,
        // above 32768, so the record is refused.
        const qsizetype waiting = port->queuedBytes(r->source, r->destination);
        if (waiting > 0 && waiting + r->text.size() > MaxWaitingForAir) {
            emit note("link " + r->source + " <> " + r->destination + " is behind: " +
                      QByteArray::number(waiting) + " bytes wait for the air; refused " +
                      QByteArray::number(r->text.size()) + " more");
            return Answer::Nack;
        }
        // A record for a link that does not exist is still acknowledged; its bytes are dropped
        // with only a note.
        if (!port->sendData(r->source, r->destination, r->text))
            emit note("no link from " + r->source + " to " + r->destination + ": dropped " +
                      QByteArray::number(r->text.size()) + " bytes");
        return Answer::Ack;
    }
    // 'M' and 'V' both become unproto frames along the record's digipeater path.
    default: // 'M', 'V'
        if (!port->sendUnproto(r->source, r->destination, r->digipeaters, r->text))
            return badCall("a call of the unproto frame from " + r->source);
        return Answer::Ack;
    }
}

// Requests are served only on the monitor topic; anything else gets an empty Reply.
ConversationHandler::Reply EngineServer::request(ServerConversation &conversation,
                                                 const QByteArray &item)
{
    if (conversation.topic() != engine::MonitorTopic)
        return {};
    if (item == engine::Ports) {
        if (options_.refuseStep == 9)
            return {};
        return {Answer::Ack, portsReply()};
    }
    // The heard and user lists are newline-joined lines ended by one NUL; portsReply adds its own
    // NUL.
    if (item == engine::Heard)
        return {Answer::Ack, heardText() + '\0'};
    if (item == engine::Users)
        return {Answer::Ack, usersText() + '\0'};
    return {};
}

// A non-null portsReply option goes out as it stands, with no NUL added. Otherwise the reply is
// the port count and each name after a ';', with ';' inside names turned into ',': ports named
// "a;b" and "c" give "2;a,b;c" and a NUL.
QByteArray EngineServer::portsReply() const
{
    if (!options_.portsReply.isNull())
        return options_.portsReply;
    QByteArray reply = QByteArray::number(ports_.size());
    for (const RadioPort *p : ports_)
        reply += ';' + QByteArray(p->name()).replace(';', ',');
    return reply + '\0';
}

// Each entry of heard_, in the list's order, becomes the line heardLine makes of an 'H' record;
// the times are cut to 32 bits.
QByteArray EngineServer::heardText() const
{
    QByteArrayList lines;
    for (const HeardList::Entry &e : heard_.entries()) {
        InboundRecord r;
        r.port = quint8(e.port);
        r.kind = 'H';
        r.call = e.call;
        r.firstHeard = quint32(e.first);
        r.lastHeard = quint32(e.last);
        lines << heardLine(r);
    }
    return lines.join('\n');
}

// One line per link of every port, the port counted from 1, then both calls and the link's state
// text.
QByteArray EngineServer::usersText() const
{
    QByteArrayList lines;
    for (int i = 0; i < ports_.size(); ++i) {
        for (const RadioPort::LinkInfo &l : ports_.at(i)->links())
            lines << QByteArray::number(i + 1) + ':' + l.local + " <> " + l.remote + ' ' + l.state;
    }
    return lines.join('\n');
}

// On the monitor topic only MONDATA may be advised; on data topics INFODATA and STATUSDATA may be,
// unless refuseStep is 6 or 8 respectively.
ConversationHandler::Answer EngineServer::startAdvise(ServerConversation &conversation,
                                                      const QByteArray &item)
{
    if (conversation.topic() == engine::MonitorTopic)
        return item == engine::MonData ? Answer::Ack : Answer::Nack;
    if (item == engine::InfoData)
        return options_.refuseStep == 6 ? Answer::Nack : Answer::Ack;
    if (item == engine::StatusData)
        return options_.refuseStep == 8 ? Answer::Nack : Answer::Ack;
    return Answer::Nack;
}

// The client tried a record again that had arrived: it is not carried out twice (a second
// connect request, a password sent twice to the node).
void EngineServer::repeated(ServerConversation &, const QByteArray &item)
{
    emit note("a record tried again on " + item + " was here already: not carried out twice");
}

// The client has gone (it quit or died, or its data conversation broke): its links, the calls it
// made and those made to its call, have nobody to read them, and would still hold the channel and
// the node's session. They end, so that the client started again calls anew and logs in as at
// its first start. The gateway's links are not the client's.
void EngineServer::ended(ServerConversation &conversation)
{
    // Monitor conversations own no links, and while the engine is stopping the ports may be gone,
    // so both return at once.
    if (stopping_ || conversation.topic() == engine::MonitorTopic)
        return;
    // Links end only when the closing conversation was the last one on a data topic.
    for (const ServerConversation *c : server_.conversations()) {
        if (c != &conversation && c->topic() != engine::MonitorTopic)
            return; // another client is still there
    }
    for (int i = 0; i < ports_.size(); ++i) {
        RadioPort *p = ports_.at(i);
        for (const RadioPort::LinkInfo &l : p->links()) {
            const std::optional<Ax25Address> local = Ax25Address::fromText(l.local);
            // Links whose local call is a gateway call, and links already disconnected, are
            // skipped; a local call that is no AX.25 call cannot be a gateway's, so its link ends.
            if ((local && calls_.isGateway(*local)) ||
                l.state == DataLink::stateName(DataLink::State::Disconnected))
                continue;
            emit note("port " + QByteArray::number(i + 1) + ": the client left: ending the link " +
                      l.local + " <> " + l.remote);
            p->disconnectFrom(l.local, l.remote);
        }
    }
}

int EngineServer::answerDelayMs(ServerConversation &conversation, const QByteArray &item)
{
    // Only INFODATA on the monitor topic is delayed, the item record pokes arrive on.
    const bool record = conversation.topic() == engine::MonitorTopic && item == engine::InfoData;
    return record ? options_.slowAnswersMs : 0;
}

void EngineServer::onLinkChanged(int port, const QByteArray &local, const QByteArray &remote,
                                 RadioPort::LinkChange change)
{
    // Links on a gateway call belong to the Gateway and never reach the client.
    if (const std::optional<Ax25Address> l = Ax25Address::fromText(local);
        l && calls_.isGateway(*l))
        return; // the gateway's
    const QByteArray &station = remote;
    // Connected and Incoming send different CONNECTED texts ("With" and "To"); a retry-out is
    // reported apart from a plain disconnect.
    switch (change) {
    case RadioPort::LinkChange::Connected:
        sendStatus(port, "*** CONNECTED With Station " + station);
        break;
    case RadioPort::LinkChange::Incoming:
        sendStatus(port, "*** CONNECTED To Station " + station);
        break;
    case RadioPort::LinkChange::Disconnected:
        sendStatus(port, "*** DISCONNECTED From Station " + station);
        break;
    case RadioPort::LinkChange::RetryOut:
        sendStatus(port, "*** DISCONNECTED RETRYOUT With Station " + station);
        break;
    }
}

void EngineServer::onData(int port, const QByteArray &local, const QByteArray &remote,
                          const QByteArray &data)
{
    if (const std::optional<Ax25Address> l = Ax25Address::fromText(local);
        l && calls_.isGateway(*l))
        return;
    // Data is cut into 'D' records of at most RecordText bytes: 600 bytes give records of 256, 256
    // and 88; empty data sends none.
    for (qsizetype at = 0; at < data.size(); at += RecordText) {
        InboundRecord r;
        r.port = quint8(port);
        r.kind = 'D';
        r.source = remote;
        r.text = data.mid(at, RecordText);
        sendRaw(engine::InfoData, r.encode());
    }
    // The new records may have pushed a queue past BusyAbove, so the backlog is checked at once.
    checkBacklog();
}

// A client that acknowledges every item (SPEED 0) and falls behind: the links' peers are told
// to wait (RNR) until it has caught up.
void EngineServer::checkBacklog()
{
    // waiting is the longest queue among all conversations, monitor ones included, so one slow
    // conversation holds every link.
    qsizetype waiting = 0;
    for (ServerConversation *c : server_.conversations())
        waiting = std::max(waiting, c->queued());
    // Ready turns busy only above 200 queued items and busy turns ready only at 50 or fewer; at
    // 120 the state stays as it was.
    const bool busy = busy_ ? waiting > ReadyBelow : waiting > BusyAbove;
    if (busy != busy_) {
        busy_ = busy;
        // On a change, every link on every port gets the new state, not only links the slow client
        // uses.
        for (RadioPort *p : ports_) {
            for (const RadioPort::LinkInfo &l : p->links())
                p->setBusy(l.local, l.remote, busy);
        }
        emit note(busy ? "the client is behind: links told to wait" : "the client caught up");
    }
    // The timer runs only while busy, since once air data stops nothing else would look at the
    // queues again.
    if (busy_)
        backlog_.start();
    else
        backlog_.stop();
}

void EngineServer::onHeard(int port, const QByteArray &call)
{
    // record moves the station to the front of heard_ and returns its old entry, if any. With
    // heardReportSeconds 600, a call last heard at 1000 and again at 1500 stays quiet; heard at
    // 1700 it is reported.
    const qint64 now = wallClock_();
    const std::optional<HeardList::Entry> before = heard_.record(call, port, now);
    if (before && now - before->last < options_.heardReportSeconds)
        return;
    emit note("port " + QByteArray::number(port + 1) + ": heard " + call +
              (before ? " again" : " for the first time"));
    // After record the station's entry is first, holding its earliest first-heard time and the new
    // last-heard time.
    const HeardList::Entry &e = heard_.entries().first();
    InboundRecord r;
    r.port = quint8(port);
    r.kind = 'H';
    r.call = call;
    r.firstHeard = quint32(e.first);
    r.lastHeard = quint32(e.last);
    sendRaw(engine::StatusData, r.encode());
}

void EngineServer::onMonitor(int port, const QByteArray &line)
{
    // Monitor lines go only to monitor conversations, prefixed with the port counted from 1 and
    // ended by CR.
    const QByteArray text = QByteArray::number(port + 1) + ':' + line;
    emit note("monitor " + text);
    for (ServerConversation *c : server_.conversations()) {
        if (c->topic() == engine::MonitorTopic)
            c->advise(engine::MonData, text + '\r');
    }
}

// Status texts become 'C' records ended by CR on STATUSDATA.
void EngineServer::sendStatus(int port, const QByteArray &text)
{
    emit note("port " + QByteArray::number(port + 1) + ": " + text);
    InboundRecord r;
    r.port = quint8(port);
    r.kind = 'C';
    r.text = text + '\r';
    sendRaw(engine::StatusData, r.encode());
}

// Monitor conversations never get these records.
void EngineServer::sendRaw(const QByteArray &item, const QByteArray &record)
{
    for (ServerConversation *c : server_.conversations()) {
        if (c->topic() != engine::MonitorTopic)
            c->advise(item, record);
    }
}

// Only the kind is set; every other field is encoded with its default.
void EngineServer::sendUnknownRecord(char kind)
{
    InboundRecord r;
    r.kind = kind;
    sendRaw(engine::StatusData, r.encode());
}

void EngineServer::dropConversations()
{
    emit note("dropping every conversation");
    server_.closeAll();
}
