#pragma once
// The server half of the conversation layer (format in conversationwire.h): listens on the
// service's local socket, grants topics, and hands pokes, requests and advise starts to a
// ConversationHandler; sends advise items, holding back the next item of an acknowledged loop
// until the client acknowledged the last. Used by rivaz and by tests.
#include "conversationwire.h"

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QObject>

#include <deque>
#include <map>

class QLocalSocket;
class ServerConversation;

class ConversationHandler
{
public:
    // Silent: no answer at all, so the client's time-out decides.
    enum class Answer { Ack, Nack, Busy, Silent };
    struct Reply {
        Answer answer = Answer::Nack;
        QByteArray data;
    };

    virtual ~ConversationHandler() = default;
    virtual bool acceptTopic(const QByteArray &topic) = 0;
    virtual Answer poke(ServerConversation &conversation, const QByteArray &item,
                        const QByteArray &data) = 0;
    virtual Reply request(ServerConversation &conversation, const QByteArray &item) = 0;
    virtual Answer startAdvise(ServerConversation &conversation, const QByteArray &item) = 0;
    virtual void opened(ServerConversation &) {}
    virtual void ended(ServerConversation &) {}
};

// One client's conversation: its topic and advise loops.
class ServerConversation : public QObject
{
    Q_OBJECT
public:
    ServerConversation(QLocalSocket *socket, const QByteArray &service,
                       ConversationHandler &handler, QObject *parent);

    const QByteArray &topic() const { return topic_; }
    bool granted() const { return granted_; }
    bool advising(const QByteArray &item) const { return loops_.count(item) != 0; }
    // Sends one item on a running advise loop (queued while an acknowledged loop waits).
    void advise(const QByteArray &item, const QByteArray &data);
    // Items of acknowledged loops that wait for the client's acknowledgement.
    qsizetype queued() const;
    // Sends raw bytes, for tests that break the format on purpose.
    void writeRaw(const QByteArray &bytes);
    void close();

signals:
    void closed(ServerConversation *conversation);

private:
    struct Loop {
        bool ackEach = false;
        bool waiting = false;
        quint32 waitingFor = 0;
        std::deque<QByteArray> queue;
    };

    void onReadyRead();
    void onMessage(const wire::Message &message);
    void answer(quint32 id, ConversationHandler::Answer answer, const QByteArray *data = nullptr);
    void send(const wire::Message &message);
    void sendItem(const QByteArray &item, Loop &loop, const QByteArray &data);
    void onDisconnected();

    QLocalSocket *socket_;
    QByteArray service_;
    ConversationHandler &handler_;
    wire::FrameReader reader_;
    QByteArray topic_;
    bool granted_ = false;
    bool closed_ = false;
    quint32 nextSeq_ = 1;
    std::map<QByteArray, Loop> loops_;
};

class ConversationServer : public QObject
{
    Q_OBJECT
public:
    ConversationServer(const QByteArray &service, ConversationHandler &handler,
                       QObject *parent = nullptr);
    ~ConversationServer() override;

    // Listens on the service's socket; a socket file left by a server that is gone is replaced,
    // one that a live server answers on is not.
    bool listen();
    QString errorString() const { return error_; }
    QString socketPath() const { return wire::socketPath(service_); }
    // The granted conversations, oldest first.
    QList<ServerConversation *> conversations() const;
    // Ends every conversation (the clients see the engine go) but keeps listening.
    void closeAll();
    // Stops listening and ends every conversation.
    void shutDown();

private:
    void onNewConnection();

    QByteArray service_;
    ConversationHandler &handler_;
    QLocalServer server_;
    QList<ServerConversation *> conversations_;
    QString error_;
};
