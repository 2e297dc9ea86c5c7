#pragma once
// The server half of the conversation layer (format in conversationwire.h): listens on the
// service's local socket for processes of its own user, grants topics in the versions it accepts,
// and hands pokes, requests and advise starts to a ConversationHandler; drops a poke tried again
// that it has carried out already; sends advise items, holding back the next item of an
// acknowledged loop until the client acknowledged the last. Used by rivaz and by tests.
#include "conversationwire.h"

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QObject>

#include <deque>
#include <map>
#include <set>

#include <sys/types.h>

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
    // A poke tried again that was carried out already: acknowledged and not handed on.
    virtual void repeated(ServerConversation &, const QByteArray & /*item*/) {}
    // How long the answer to a poke of this item waits (for tests of a slow engine).
    virtual int answerDelayMs(ServerConversation &, const QByteArray & /*item*/) { return 0; }
};

// How a server behaves towards its clients: the versions of the format it accepts.
struct ServerPolicy {
    quint32 versions = wire::SpokenVersions;
};

// One client's conversation: its topic and advise loops.
class ServerConversation : public QObject
{
    Q_OBJECT
public:
    // Pokes carried out that are remembered, so that a try again of one of them is recognised.
    static constexpr std::size_t PokesKept = 256;

    ServerConversation(QLocalSocket *socket, const QByteArray &service,
                       ConversationHandler &handler, const ServerPolicy &policy, QObject *parent);

    const QByteArray &topic() const { return topic_; }
    bool granted() const { return granted_; }
    // The version of the format spoken (0 until granted).
    int version() const { return granted_ ? version_ : 0; }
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
    void onHello(const wire::Message &hello);
    void onPoke(const wire::Message &poke);
    void answer(quint32 id, ConversationHandler::Answer answer, const QByteArray *data = nullptr,
                int delayMs = 0);
    void send(const wire::Message &message);
    void sendItem(const QByteArray &item, Loop &loop, const QByteArray &data);
    void onDisconnected();

    QLocalSocket *socket_;
    QByteArray service_;
    ConversationHandler &handler_;
    ServerPolicy policy_;
    wire::FrameReader reader_;
    QByteArray topic_;
    bool granted_ = false;
    bool closed_ = false;
    int version_ = 0;
    quint32 nextSeq_ = 1;
    std::map<QByteArray, Loop> loops_;
    // The first tries of the pokes carried out, the newest last.
    std::deque<quint32> carriedOut_;
    std::set<quint32> carriedOutSet_;
};

class ConversationServer : public QObject
{
    Q_OBJECT
public:
    ConversationServer(const QByteArray &service, ConversationHandler &handler,
                       QObject *parent = nullptr);
    ~ConversationServer() override;

    void setPolicy(const ServerPolicy &policy) { policy_ = policy; }
    // The user whose processes may talk to this server: this process's unless a test says other.
    void setAllowedUser(uid_t uid) { allowedUser_ = uid; }

    // Listens on the service's socket; a socket file left by a server that is gone is replaced,
    // one that a live server answers on is not, and a path longer than the system allows is
    // refused.
    bool listen();
    QString errorString() const { return error_; }
    QString socketPath() const { return wire::socketPath(service_); }
    // The granted conversations, oldest first.
    QList<ServerConversation *> conversations() const;
    // Ends every conversation (the clients see the engine go) but keeps listening.
    void closeAll();
    // Stops listening and ends every conversation.
    void shutDown();

signals:
    // A connection turned away, for the server's console.
    void note(const QByteArray &line);

private:
    void onNewConnection();

    QByteArray service_;
    ConversationHandler &handler_;
    ServerPolicy policy_;
    uid_t allowedUser_;
    QLocalServer server_;
    QList<ServerConversation *> conversations_;
    QString error_;
};
