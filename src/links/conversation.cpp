#include "conversation.h"

#include <QLocalSocket>
#include <QTimer>

#include <utility>

namespace {

// The answer to Hello travels as transaction 0.
constexpr quint32 HelloId = 0;
constexpr qint64 ReadChunk = 64 * 1024;

} // namespace

Conversation::Conversation(QObject *parent) : QObject(parent) {}

Conversation::~Conversation()
{
    close();
}

void Conversation::open(const QByteArray &service, const QByteArray &topic, int timeoutMs,
                        Done done)
{
    close();
    service_ = service;
    topic_ = topic;
    reader_ = {};
    advised_.clear();
    socket_ = new QLocalSocket(this);
    connect(socket_, &QLocalSocket::connected, this, &Conversation::onConnected);
    connect(socket_, &QLocalSocket::errorOccurred, this, &Conversation::onSocketError);
    connect(socket_, &QLocalSocket::readyRead, this, &Conversation::onReadyRead);
    connect(socket_, &QLocalSocket::disconnected, this, [this] { endByEngine(false); });
    wire::Message hello;
    hello.type = wire::Type::Hello;
    begin(hello, timeoutMs, NoConversation, std::move(done));
    // From the event loop, so that even a missing engine is reported after open() returned.
    const QString path = wire::socketPath(service);
    QTimer::singleShot(0, socket_,
                       [socket = socket_.data(), path] { socket->connectToServer(path); });
}

void Conversation::onConnected()
{
    wire::Message hello;
    hello.type = wire::Type::Hello;
    hello.id = HelloId;
    hello.service = service_;
    hello.topic = topic_;
    socket_->write(wire::encode(hello));
}

void Conversation::onSocketError()
{
    // Before the topic was granted this is a failed open; afterwards the engine is gone.
    if (!open_) {
        dropSocket();
        failAll(NoConversation);
        return;
    }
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
        if (it != pending_.end())
            finish(id, {false, it->second.timeoutError, {}});
    });
    pending.timer->start(timeoutMs);
    pending_[id] = std::move(pending);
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

void Conversation::poke(const QByteArray &item, quint16 format, const QByteArray &data,
                        int timeoutMs, Done done)
{
    wire::Message m;
    m.type = wire::Type::Poke;
    m.item = item;
    m.format = format;
    m.data = data;
    begin(std::move(m), timeoutMs, PokeTimeout, std::move(done));
}

void Conversation::request(const QByteArray &item, quint16 format, int timeoutMs, Done done)
{
    wire::Message m;
    m.type = wire::Type::Request;
    m.item = item;
    m.format = format;
    begin(std::move(m), timeoutMs, DataTimeout, std::move(done));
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
              if (!outcome.ok)
                  advised_.removeAll(item);
              if (done)
                  done(outcome);
          });
}

void Conversation::finish(quint32 id, const Outcome &outcome)
{
    auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    Done done = std::move(it->second.done);
    it->second.timer->deleteLater();
    pending_.erase(it);
    if (id == HelloId) {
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
    failing.swap(pending_);
    for (auto &[id, pending] : failing)
        pending.timer->deleteLater();
    for (auto &[id, pending] : failing) {
        if (pending.done)
            pending.done({false, id == HelloId ? int(NoConversation) : error, {}});
    }
}

void Conversation::onReadyRead()
{
    const QPointer<Conversation> self(this);
    while (self && socket_ && socket_->bytesAvailable() > 0) {
        reader_.feed(socket_->read(ReadChunk));
        wire::Message message;
        while (self && socket_ && reader_.next(message) == wire::FrameReader::Result::Message)
            onMessage(message);
        if (self && socket_ && reader_.broken()) {
            endByEngine(true);
            return;
        }
    }
}

void Conversation::onMessage(const wire::Message &m)
{
    // Until the topic is granted only the answer to Hello may come.
    if (!open_ && !((m.type == wire::Type::Ack || m.type == wire::Type::Nack) && m.id == HelloId)) {
        endByEngine(true);
        return;
    }
    switch (m.type) {
    case wire::Type::Ack:
        finish(m.id, {true, NoError, {}});
        break;
    case wire::Type::Nack:
        finish(m.id, {false, m.reason == wire::Reason::Busy ? int(Busy) : int(NotProcessed), {}});
        break;
    case wire::Type::Data:
        finish(m.id, {true, NoError, m.data});
        break;
    case wire::Type::Advise: {
        const QPointer<Conversation> self(this);
        if (advised_.contains(m.item))
            emit adviseData(m.item, m.data);
        if (self && socket_ && (m.flags & wire::AckEachItem)) {
            wire::Message ack;
            ack.type = wire::Type::AdviseAck;
            ack.id = m.id;
            socket_->write(wire::encode(ack));
        }
        break;
    }
    default: // a client's message coming from the engine
        endByEngine(true);
        break;
    }
}

void Conversation::endByEngine(bool protocolFault)
{
    if (!socket_)
        return;
    const bool wasOpen = open_;
    open_ = false;
    dropSocket();
    const QPointer<Conversation> self(this);
    failAll(wasOpen ? ServerDied : NoConversation);
    if (!self)
        return;
    if (protocolFault && wasOpen)
        emit protocolError();
    if (self && wasOpen)
        emit ended();
}

void Conversation::close()
{
    open_ = false;
    dropSocket();
    for (auto &[id, pending] : pending_)
        pending.timer->deleteLater();
    pending_.clear();
}

void Conversation::dropSocket()
{
    if (!socket_)
        return;
    QLocalSocket *socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
