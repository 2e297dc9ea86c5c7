/*
 * Takes each client connection from Hello to a granted conversation and then serves its pokes,
 * requests and advise loops. ConversationServer accepts sockets only from the allowed user,
 * checked through SO_PEERCRED. It wraps each socket in a ServerConversation and deletes that
 * conversation after it emits closed. A ServerConversation decodes wire frames and closes on
 * anything but a Hello until it is granted. After that it routes messages to the
 * ConversationHandler and writes the answers, some after a delay. Acknowledged advise loops send
 * one item at a time and queue the rest until the matching AdviseAck arrives.
 */
#include "conversationserver.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <optional>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// An acknowledged loop whose client never acknowledges cannot make the server grow without bound.
constexpr std::size_t MaxQueued = 10000;
// Bounds each read. onReadyRead keeps looping while bytes remain.
constexpr qint64 ReadChunk = 64 * 1024;

// Returns the highest set bit from 31 down to 1 and ignores bit 0. Example: versions 0b110 gives
// 2. It gives 0 when no bit above 0 is set.
int newestVersion(quint32 versions)
{
    for (int v = 31; v >= 1; --v) {
        if (versions & (1u << v))
            return v;
    }
    return 0;
}

// The user of the process at the other end of a local socket, as the kernel knows it.
std::optional<uid_t> peerUser(qintptr descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // Gives nullopt for a negative descriptor, a failed call, or a short answer, and the caller
    // turns such a connection away.
    if (descriptor < 0 || getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer)
        return std::nullopt;
    return peer.uid;
}

} // namespace

ServerConversation::ServerConversation(QLocalSocket *socket, const QByteArray &service,
                                       ConversationHandler &handler, const ServerPolicy &policy,
                                       QObject *parent)
    : QObject(parent), socket_(socket), service_(service), handler_(handler), policy_(policy)
{
    // The conversation now owns the socket, and both are freed together.
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &ServerConversation::onReadyRead);
    connect(socket_, &QLocalSocket::disconnected, this, &ServerConversation::onDisconnected);
}

void ServerConversation::send(const wire::Message &message)
{
    if (!closed_)
        socket_->write(wire::encode(message));
}

void ServerConversation::writeRaw(const QByteArray &bytes)
{
    if (!closed_)
        socket_->write(bytes);
}

void ServerConversation::onReadyRead()
{
    // A handler called from onMessage may destroy this object. self then becomes null, and every
    // loop test checks it before touching members.
    const QPointer<ServerConversation> self(this);
    while (self && !closed_ && socket_->bytesAvailable() > 0) {
        reader_.feed(socket_->read(ReadChunk));
        wire::Message message;
        while (self && !closed_ && reader_.next(message) == wire::FrameReader::Result::Message)
            onMessage(message);
        // Once the reader is broken, the stream cannot be resynchronised, so the conversation
        // ends.
        if (self && !closed_ && reader_.broken()) {
            close();
            return;
        }
    }
}

void ServerConversation::answer(quint32 id, ConversationHandler::Answer answer,
                                const QByteArray *data, int delayMs)
{
    wire::Message m;
    m.id = id;
    switch (answer) {
    case ConversationHandler::Answer::Silent:
        return;
    case ConversationHandler::Answer::Ack:
        // Example: an Ack with data goes out as a Data message, and an Ack without data as a plain
        // Ack.
        m.type = data ? wire::Type::Data : wire::Type::Ack;
        if (data)
            m.data = *data;
        break;
    case ConversationHandler::Answer::Nack:
        m.type = wire::Type::Nack;
        m.reason = wire::Reason::Refused;
        break;
    case ConversationHandler::Answer::Busy:
        m.type = wire::Type::Nack;
        m.reason = wire::Reason::Busy;
        break;
    }
    // The timer is tied to this object, so a delayed answer is dropped if the conversation is
    // deleted first. After close, send does nothing.
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, [this, m] { send(m); });
    else
        send(m);
}

void ServerConversation::onMessage(const wire::Message &m)
{
    // Until granted, only Hello is allowed, and anything else closes the connection.
    if (!granted_) {
        if (m.type == wire::Type::Hello)
            onHello(m);
        else
            close();
        return;
    }
    switch (m.type) {
    case wire::Type::Poke:
    case wire::Type::PokeAgain:
        onPoke(m);
        break;
    case wire::Type::Request: {
        const ConversationHandler::Reply reply = handler_.request(*this, m.item);
        // reply.data is always passed, so every acknowledged request is answered with Data, even
        // when the data is empty.
        answer(m.id, reply.answer, &reply.data);
        break;
    }
    case wire::Type::AdviseStart: {
        Loop loop;
        loop.ackEach = (m.flags & wire::AckEachItem) != 0;
        // The loop is registered before startAdvise, so the handler can advise during that call. A
        // Nack or Busy removes the loop again, while Silent keeps it.
        loops_[m.item] = std::move(loop);
        const ConversationHandler::Answer a = handler_.startAdvise(*this, m.item);
        if (a == ConversationHandler::Answer::Nack || a == ConversationHandler::Answer::Busy)
            loops_.erase(m.item);
        answer(m.id, a);
        break;
    }
    case wire::Type::AdviseStop:
        // erase returns how many loops were removed, so stopping an item with no loop is refused.
        answer(m.id, loops_.erase(m.item) ? ConversationHandler::Answer::Ack
                                          : ConversationHandler::Answer::Nack);
        break;
    case wire::Type::AdviseAck:
        // Only the loop waiting for this exact id is released. An acknowledgement that matches no
        // loop is ignored. Sending the next queued item makes the loop wait again.
        for (auto &[item, loop] : loops_) {
            if (!loop.waiting || loop.waitingFor != m.id)
                continue;
            loop.waiting = false;
            if (!loop.queue.empty()) {
                const QByteArray next = std::move(loop.queue.front());
                loop.queue.pop_front();
                sendItem(item, loop, next);
            }
            break;
        }
        break;
    default: // a server's message, or a second Hello
        close();
        break;
    }
}

void ServerConversation::onHello(const wire::Message &hello)
{
    const int newest = newestVersion(policy_.versions);
    // The range check comes before the shift, so a version above 31 never shifts a 32-bit value
    // out of range.
    const bool versionAccepted =
        hello.version >= 1 && hello.version <= 31 && (policy_.versions & (1u << hello.version));
    wire::Reason reason = wire::Reason::None;
    if (!versionAccepted)
        reason = wire::Reason::BadVersion;
    else if (hello.service != service_ || !handler_.acceptTopic(hello.topic))
        reason = wire::Reason::UnknownTopic;
    wire::Message reply;
    reply.id = hello.id;
    reply.reason = reason;
    // A client of version 1 knows no Welcome; nor does a server that speaks version 1 alone.
    if (hello.version >= 2 && newest >= 2) {
        // A Welcome carries the reason as well, so a refusal is a Welcome with a non-None reason.
        reply.type = wire::Type::Welcome;
        reply.version = quint8(newest);
        reply.versions = policy_.versions;
    } else {
        reply.type = reason == wire::Reason::None ? wire::Type::Ack : wire::Type::Nack;
    }
    send(reply);
    if (reason != wire::Reason::None) {
        // Flushing here lets the refusal reach the client before the socket goes.
        socket_->flush();
        close();
        return;
    }
    // The conversation is granted only after the reply is sent, and opened comes last.
    version_ = hello.version;
    topic_ = hello.topic;
    granted_ = true;
    handler_.opened(*this);
}

// A poke tried again names its first try: when that (or an earlier try again of it) was carried
// out, the record is here already and is only acknowledged.
void ServerConversation::onPoke(const wire::Message &m)
{
    const quint32 first = m.type == wire::Type::PokeAgain ? m.first : m.id;
    // The delay is taken before branching, so a repeated poke waits as long as a fresh one.
    const int delay = handler_.answerDelayMs(*this, m.item);
    if (m.type == wire::Type::PokeAgain && carriedOutSet_.count(first) != 0) {
        handler_.repeated(*this, m.item);
        answer(m.id, ConversationHandler::Answer::Ack, nullptr, delay);
        return;
    }
    const QPointer<ServerConversation> self(this);
    const ConversationHandler::Answer a = handler_.poke(*this, m.item, m.data);
    // The handler may have ended and destroyed this conversation during the poke.
    if (!self)
        return;
    // Only acknowledged pokes are remembered. insert fails on a known id, so each id enters the
    // deque once. Example: the 257th distinct id pushes out the oldest.
    if (a == ConversationHandler::Answer::Ack && carriedOutSet_.insert(first).second) {
        carriedOut_.push_back(first);
        if (carriedOut_.size() > PokesKept) {
            carriedOutSet_.erase(carriedOut_.front());
            carriedOut_.pop_front();
        }
    }
    answer(m.id, a, nullptr, delay);
}

void ServerConversation::advise(const QByteArray &item, const QByteArray &data)
{
    auto it = loops_.find(item);
    // Items sent after close, or for an item with no loop, are dropped.
    if (closed_ || it == loops_.end())
        return;
    Loop &loop = it->second;
    if (loop.waiting) {
        // Beyond MaxQueued, further items are dropped without notice.
        if (loop.queue.size() < MaxQueued)
            loop.queue.push_back(data);
        return;
    }
    sendItem(item, loop, data);
}

void ServerConversation::sendItem(const QByteArray &item, Loop &loop, const QByteArray &data)
{
    wire::Message m;
    m.type = wire::Type::Advise;
    // Advise ids come from the server's own sequence, and AdviseAck is matched against this id.
    m.id = nextSeq_++;
    m.item = item;
    m.flags = loop.ackEach ? wire::AckEachItem : 0;
    m.data = data;
    // A loop without ackEach never waits, so its items go out at once.
    if (loop.ackEach) {
        loop.waiting = true;
        loop.waitingFor = m.id;
    }
    send(m);
}

qsizetype ServerConversation::queued() const
{
    qsizetype n = 0;
    for (const auto &[item, loop] : loops_)
        n += qsizetype(loop.queue.size());
    return n;
}

void ServerConversation::close()
{
    if (closed_)
        return;
    socket_->flush();
    socket_->disconnectFromServer();
    // Called directly so that closed_ is set and closed is emitted now. The disconnected signal
    // that may follow finds closed_ set and does nothing.
    onDisconnected();
}

void ServerConversation::onDisconnected()
{
    if (closed_)
        return;
    closed_ = true;
    // ended pairs with opened, so it is called only for granted conversations.
    if (granted_)
        handler_.ended(*this);
    emit closed(this);
}

ConversationServer::ConversationServer(const QByteArray &service, ConversationHandler &handler,
                                       QObject *parent)
    : QObject(parent), service_(service), handler_(handler), allowedUser_(getuid())
{
    // Limits the socket file to this user. The peer check in onNewConnection applies on top of
    // that.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &ConversationServer::onNewConnection);
}

ConversationServer::~ConversationServer()
{
    shutDown();
}

bool ConversationServer::listen()
{
    const QString path = socketPath();
    if (const QString problem = wire::socketPathProblem(path); !problem.isEmpty()) {
        error_ = problem;
        return false;
    }
    // The server would replace an existing socket file without a word, even a live one.
    if (QFileInfo::exists(path)) {
        QLocalSocket probe;
        probe.connectToServer(path);
        // A live server answers within 500 ms. Silence is taken as a leftover file.
        if (probe.waitForConnected(500)) {
            error_ = QStringLiteral("another engine serves %1").arg(path);
            return false;
        }
        // Nobody answers: the file of an engine that is gone.
        QLocalServer::removeServer(path);
    }
    if (!server_.listen(path)) {
        error_ = QStringLiteral("%1 (%2)").arg(server_.errorString(), path);
        return false;
    }
    return true;
}

void ConversationServer::onNewConnection()
{
    // Drains every pending connection in one signal.
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        const std::optional<uid_t> user = peerUser(socket->socketDescriptor());
        if (!user || *user != allowedUser_) {
            emit note("turned away a connection from " +
                      (user ? "user " + QByteArray::number(*user) : QByteArray("an unknown user")) +
                      ": only processes of user " + QByteArray::number(allowedUser_) +
                      " may talk to this engine");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *conversation = new ServerConversation(socket, service_, handler_, policy_, this);
        conversations_ << conversation;
        // deleteLater, because closed is emitted from inside the conversation's own methods.
        connect(conversation, &ServerConversation::closed, this, [this](ServerConversation *c) {
            conversations_.removeAll(c);
            c->deleteLater();
        });
    }
}

QList<ServerConversation *> ConversationServer::conversations() const
{
    QList<ServerConversation *> granted;
    for (ServerConversation *c : conversations_) {
        if (c->granted())
            granted << c;
    }
    return granted;
}

void ConversationServer::closeAll()
{
    // Works on a copy, because each close emits closed and its handler removes entries from
    // conversations_ during the loop.
    const QList<ServerConversation *> all = conversations_;
    for (ServerConversation *c : all)
        c->close();
}

void ConversationServer::shutDown()
{
    closeAll();
    // Called from the destructor as well, after every conversation has been closed.
    server_.close();
}
