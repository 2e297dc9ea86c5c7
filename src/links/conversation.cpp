/*
 * Runs the client side of a conversation with the engine over a local socket. open() registers
 * Hello as transaction 0 and sends it once the socket connects. Each poke, request or advise start
 * is a numbered transaction in pending_ with its own single-shot timer, ended at most once by
 * finish() through its answer or timeout, or by failAll. Answers that come after their timeout are
 * matched in timedOut_ and reported as lateAnswer. A version refusal reconnects with an older
 * version this side speaks, and a fault or the engine leaving ends the conversation.
 */
#include "conversation.h"

#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The answer to Hello travels as transaction 0.
constexpr quint32 HelloId = 0;
// A single readyRead is handled in slices of at most this size, each fed to the reader before the
// next read.
constexpr qint64 ReadChunk = 64 * 1024;

// The newest version in the set that this side speaks and that is older than `below`; 0: none.
int olderSpokenVersion(quint32 versions, int below)
{
    // Bit v of versions stands for version v; bit 0 is never looked at, and a result is a version
    // both the set and this side have.
    for (int v = below - 1; v >= 1; --v) {
        if ((versions & wire::SpokenVersions) & (1u << v))
            return v;
    }
    return 0;
}

} // namespace

Conversation::Conversation(QObject *parent) : QObject(parent) {}

Conversation::~Conversation()
{
    close();
}

void Conversation::open(const QByteArray &service, const QByteArray &topic, int timeoutMs,
                        Done done)
{
    // close() drops any earlier socket and discards earlier transactions without calling their
    // Done.
    close();
    service_ = service;
    topic_ = topic;
    version_ = wire::Version;
    advised_.clear();
    wire::Message hello;
    hello.type = wire::Type::Hello;
    // Hello is pending before any socket exists, so its one timer covers the whole open, version
    // retries included.
    begin(hello, timeoutMs, NoConversation, std::move(done));
    if (!wire::socketPathProblem(wire::socketPath(service)).isEmpty()) {
        // A socket path that is too long fails the open from the event loop, so done never runs
        // inside open().
        QTimer::singleShot(0, this, [this] { finish(HelloId, {false, PathTooLong, {}}); });
        return;
    }
    connectSocket();
}

void Conversation::connectSocket()
{
    // Each attempt gets a fresh socket and an empty reader, so bytes from a refused attempt never
    // reach the next one.
    dropSocket();
    reader_ = {};
    socket_ = new QLocalSocket(this);
    socket_->setReadBufferSize(ReadBuffer);
    connect(socket_, &QLocalSocket::connected, this, &Conversation::onConnected);
    connect(socket_, &QLocalSocket::errorOccurred, this, &Conversation::onSocketError);
    connect(socket_, &QLocalSocket::readyRead, this, &Conversation::onReadyRead);
    connect(socket_, &QLocalSocket::disconnected, this, [this] { endByEngine(false); });
    // From the event loop, so that even a missing engine is reported after open() returned.
    const QString path = wire::socketPath(service_);
    QTimer::singleShot(0, socket_,
                       [socket = socket_.data(), path] { socket->connectToServer(path); });
}

void Conversation::onConnected()
{
    wire::Message hello;
    hello.type = wire::Type::Hello;
    hello.id = HelloId;
    // version_ starts at wire::Version and is lowered by onHelloAnswer before a retry.
    hello.version = quint8(version_);
    hello.service = service_;
    hello.topic = topic_;
    socket_->write(wire::encode(hello));
}

void Conversation::onSocketError()
{
    // Before the topic was granted this is a failed open; afterwards the engine is gone.
    if (!open_) {
        dropSocket();
        // failAll answers the pending Hello with NoConversation, whatever the socket error was.
        failAll(NoConversation);
        return;
    }
    // Once open, only an error that left the socket unconnected ends the conversation.
    if (socket_ && socket_->state() == QLocalSocket::UnconnectedState)
        endByEngine(false);
}

quint32 Conversation::begin(wire::Message message, int timeoutMs, int timeoutError, Done done)
{
    const quint32 id = message.type == wire::Type::Hello ? HelloId : nextId_++;
    message.id = id;
    Pending pending;
    pending.done = std::move(done);
    pending.timeoutError = timeoutError;
    pending.timer = new QTimer(this);
    pending.timer->setSingleShot(true);
    connect(pending.timer, &QTimer::timeout, this, [this, id] {
        auto it = pending_.find(id);
        if (it == pending_.end())
            return;
        if (id != HelloId) {
            // Only non-Hello timeouts are kept for late answers, and only the newest
            // LateAnswersKept of them.
            timedOut_.push_back(id);
            if (timedOut_.size() > LateAnswersKept)
                timedOut_.pop_front();
        }
        finish(id, {false, it->second.timeoutError, {}});
    });
    pending.timer->start(timeoutMs);
    pending_[id] = std::move(pending);
    // Hello is written in onConnected instead. Other messages are written at once when open;
    // otherwise they fail from the event loop.
    if (message.type != wire::Type::Hello) {
        if (open_ && socket_) {
            socket_->write(wire::encode(message));
        } else {
            // Answered from the event loop, like any other outcome.
            QTimer::singleShot(0, this, [this, id] { finish(id, {false, NoConversation, {}}); });
        }
    }
    return id;
}

quint32 Conversation::poke(const QByteArray &item, quint16 format, const QByteArray &data,
                           int timeoutMs, Done done)
{
    wire::Message m;
    m.type = wire::Type::Poke;
    m.item = item;
    m.format = format;
    m.data = data;
    return begin(std::move(m), timeoutMs, PokeTimeout, std::move(done));
}

quint32 Conversation::pokeAgain(quint32 first, const QByteArray &item, quint16 format,
                                const QByteArray &data, int timeoutMs, Done done)
{
    wire::Message m;
    // A version-1 engine gets a plain Poke carrying the same item and data.
    m.type = version_ >= 2 ? wire::Type::PokeAgain : wire::Type::Poke;
    m.first = first;
    m.item = item;
    m.format = format;
    m.data = data;
    return begin(std::move(m), timeoutMs, PokeTimeout, std::move(done));
}

quint32 Conversation::request(const QByteArray &item, quint16 format, int timeoutMs, Done done)
{
    wire::Message m;
    m.type = wire::Type::Request;
    m.item = item;
    m.format = format;
    return begin(std::move(m), timeoutMs, DataTimeout, std::move(done));
}

void Conversation::startAdvise(const QByteArray &item, quint16 format, bool ackEach, int timeoutMs,
                               Done done)
{
    wire::Message m;
    m.type = wire::Type::AdviseStart;
    m.item = item;
    m.format = format;
    m.flags = ackEach ? wire::AckEachItem : 0;
    // Items may arrive before the engine's answer does, so the loop counts as started already.
    if (!advised_.contains(item))
        advised_ << item;
    begin(std::move(m), timeoutMs, AdviseTimeout,
          [this, item, done = std::move(done)](const Outcome &outcome) {
              // A failed start drops the item again, so later Advise messages for it are not
              // emitted.
              if (!outcome.ok)
                  advised_.removeAll(item);
              if (done)
                  done(outcome);
          });
}

void Conversation::cancel(quint32 id)
{
    auto it = pending_.find(id);
    // Hello cannot be cancelled. A cancelled transaction never gets its Done, and a late answer to
    // it is not reported.
    if (it == pending_.end() || id == HelloId)
        return;
    it->second.timer->deleteLater();
    pending_.erase(it);
}

void Conversation::finish(quint32 id, const Outcome &outcome)
{
    auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    // Done is moved out and the entry erased before the call, so a callback that begins or cancels
    // transactions finds no stale entry.
    Done done = std::move(it->second.done);
    it->second.timer->deleteLater();
    pending_.erase(it);
    if (id == HelloId) {
        // The Hello's outcome alone decides open_; a failed open also drops the socket.
        open_ = outcome.ok;
        if (!outcome.ok)
            dropSocket();
    }
    if (done)
        done(outcome);
}

void Conversation::failAll(int error)
{
    std::map<quint32, Pending> failing;
    // pending_ is emptied before any callback runs, so transactions begun from a callback are not
    // failed here.
    failing.swap(pending_);
    timedOut_.clear();
    for (auto &[id, pending] : failing)
        pending.timer->deleteLater();
    for (auto &[id, pending] : failing) {
        if (pending.done)
            pending.done({false, id == HelloId ? int(NoConversation) : error, {}});
    }
}

void Conversation::onReadyRead()
{
    // The socket holds at most ReadBuffer bytes: what it has is handled, and the rest waits in the
    // engine until the event loop comes round again.
    const QPointer<Conversation> self(this);
    const QLocalSocket *socket = socket_;
    // Every step rechecks that this object still exists and that socket_ is the same socket, since
    // a handler may have closed, retried or deleted the conversation.
    while (self && socket_ == socket && socket_ && socket_->bytesAvailable() > 0) {
        reader_.feed(socket_->read(ReadChunk));
        wire::Message message;
        while (self && socket_ == socket && socket_ &&
               reader_.next(message) == wire::FrameReader::Result::Message)
            onMessage(message);
        // A frame the reader cannot parse ends the conversation as a protocol fault.
        if (self && socket_ == socket && socket_ && reader_.broken()) {
            endByEngine(true);
            return;
        }
    }
}

void Conversation::onMessage(const wire::Message &m)
{
    // Until the topic is granted only the answer to Hello may come.
    if (!open_) {
        const bool helloAnswer =
            m.id == HelloId && (m.type == wire::Type::Ack || m.type == wire::Type::Nack ||
                                m.type == wire::Type::Welcome);
        if (helloAnswer)
            onHelloAnswer(m);
        else
            endByEngine(true);
        return;
    }
    switch (m.type) {
    case wire::Type::Ack:
    case wire::Type::Nack:
    case wire::Type::Data: {
        const bool ok = m.type != wire::Type::Nack;
        // An answer to an unknown id is dropped unless it timed out recently; each late id is
        // reported once and then erased.
        if (pending_.count(m.id) == 0) {
            // Too late for its transaction: whoever began it may still want to know.
            const auto late = std::find(timedOut_.begin(), timedOut_.end(), m.id);
            if (late != timedOut_.end()) {
                timedOut_.erase(late);
                emit lateAnswer(m.id, ok);
            }
            break;
        }
        if (m.type == wire::Type::Nack)
            finish(m.id,
                   {false, m.reason == wire::Reason::Busy ? int(Busy) : int(NotProcessed), {}});
        else
            finish(m.id, {true, NoError, m.data});
        break;
    }
    case wire::Type::Advise: {
        const QPointer<Conversation> self(this);
        if (advised_.contains(m.item))
            emit adviseData(m.item, m.data);
        // The acknowledgement goes out whenever the engine asked for one, even for an item not
        // advised. self is checked because a slot on adviseData may have deleted this.
        if (self && socket_ && (m.flags & wire::AckEachItem)) {
            wire::Message ack;
            ack.type = wire::Type::AdviseAck;
            ack.id = m.id;
            socket_->write(wire::encode(ack));
        }
        break;
    }
    default: // a client's message, or a second answer to Hello
        endByEngine(true);
        break;
    }
}

void Conversation::onHelloAnswer(const wire::Message &m)
{
    // Only a Nack or Welcome naming BadVersion leads to a retry; any other refusal ends the open
    // as NotProcessed.
    const bool versionRefused = m.type != wire::Type::Ack && m.reason == wire::Reason::BadVersion;
    if (!versionRefused) {
        const bool granted = m.type == wire::Type::Ack ||
                             (m.type == wire::Type::Welcome && m.reason == wire::Reason::None);
        // An Ack is a version-1 engine's grant, whatever the Hello asked for.
        if (m.type == wire::Type::Ack)
            version_ = 1;
        finish(HelloId, {granted, granted ? int(NoError) : int(NotProcessed), {}});
        return;
    }
    // Refused for the version: a version-1 engine says no more (its Nack has no list), a later one
    // lists what it accepts. Either way this side opens again in an older version it speaks, once
    // the refused socket is gone.
    const int older =
        olderSpokenVersion(m.type == wire::Type::Welcome ? m.versions : quint32(1u << 1), version_);
    if (older == 0) {
        finish(HelloId, {false, OtherVersion, {}});
        return;
    }
    version_ = older;
    dropSocket();
    // The reconnect waits for the event loop and happens only while Hello is still pending, so a
    // timeout or close() in between stops it.
    QTimer::singleShot(0, this, [this] {
        if (!open_ && pending_.count(HelloId) != 0)
            connectSocket();
    });
}

void Conversation::endByEngine(bool protocolFault)
{
    if (!socket_)
        return;
    const bool wasOpen = open_;
    open_ = false;
    dropSocket();
    const QPointer<Conversation> self(this);
    // Before the grant the Hello fails as NoConversation; after it, every transaction fails as
    // ServerDied.
    failAll(wasOpen ? ServerDied : NoConversation);
    if (!self)
        return;
    // protocolError and ended come only for a conversation that was open; a failed open shows only
    // in the Hello's Done.
    if (protocolFault && wasOpen)
        emit protocolError();
    if (self && wasOpen)
        emit ended();
}

void Conversation::close()
{
    // Unlike failAll, close() calls no Done at all.
    open_ = false;
    dropSocket();
    for (auto &[id, pending] : pending_)
        pending.timer->deleteLater();
    pending_.clear();
    timedOut_.clear();
}

qint64 Conversation::heldBytes() const
{
    // This counts both bytes still in the socket and bytes the reader holds that are not yet a
    // whole message.
    return (socket_ ? socket_->bytesAvailable() : 0) + reader_.buffered();
}

void Conversation::dropSocket()
{
    if (!socket_)
        return;
    QLocalSocket *socket = socket_;
    socket_ = nullptr;
    // Signals are cut before abort so none come back into this conversation. deleteLater is used
    // because this may run inside one of the socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
