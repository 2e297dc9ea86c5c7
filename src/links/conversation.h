#pragma once
// The client side of one conversation (service, topic) with a packet engine over a local socket
// (format in conversationwire.h). Every transaction is asynchronous: it ends in its callback with
// the answer, a refusal or its time-out, and advise data arrives as a signal from the event loop.
// Opens in the newest version of the format both sides speak. What it keeps of the engine's
// traffic is bounded: the socket's buffer and one frame. The packet-engine link holds two of
// these; nothing here ever waits.
#include "conversationwire.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>

class QLocalSocket;
class QTimer;

class Conversation : public QObject
{
    Q_OBJECT
public:
    // Why a transaction failed, numbered like the error codes of Windows DDE engines so that an
    // engine's author recognises them in the program's "Error %d" box; the last two are this
    // layer's own.
    enum Error : int {
        NoError = 0,
        AdviseTimeout = 0x4000,
        Busy = 0x4001,
        DataTimeout = 0x4002,
        NotProcessed = 0x4009,
        NoConversation = 0x400a,
        PokeTimeout = 0x400b,
        ServerDied = 0x400e,
        OtherVersion = 0x4101, // the engine speaks no version of the format this side speaks
        PathTooLong = 0x4102,  // the service's socket path is longer than the system allows
    };

    struct Outcome {
        bool ok = false;
        int error = NoError;
        QByteArray data; // a request's answer
    };
    using Done = std::function<void(const Outcome &)>;

    // What the socket may hold of the engine's traffic before it stops reading: an engine that
    // floods waits, it does not fill this program's memory.
    static constexpr qint64 ReadBuffer = 256 * 1024;
    // How many timed-out transactions are remembered, so that their late answers are recognised.
    static constexpr std::size_t LateAnswersKept = 32;

    explicit Conversation(QObject *parent = nullptr);
    ~Conversation() override;

    // Connects to the service's socket and asks for the topic; done tells whether it was granted.
    void open(const QByteArray &service, const QByteArray &topic, int timeoutMs, Done done);
    bool isOpen() const { return open_; }
    // The version of the format this conversation speaks (0 until it is open).
    int version() const { return open_ ? version_ : 0; }
    // Each returns the transaction's id.
    quint32 poke(const QByteArray &item, quint16 format, const QByteArray &data, int timeoutMs,
                 Done done);
    // The poke of transaction `first` tried again: the engine carries it out only when it has not
    // already (version 1 cannot tell it: there it is a plain poke).
    quint32 pokeAgain(quint32 first, const QByteArray &item, quint16 format, const QByteArray &data,
                      int timeoutMs, Done done);
    quint32 request(const QByteArray &item, quint16 format, int timeoutMs, Done done);
    // With ackEach the engine waits for the acknowledgement of every item before the next one.
    void startAdvise(const QByteArray &item, quint16 format, bool ackEach, int timeoutMs,
                     Done done);
    // Forgets a transaction under way: its callback is not called, and its answer is dropped.
    void cancel(quint32 id);
    // Ends the conversation from this side: no ended() follows, and transactions under way end
    // without their callbacks.
    void close();

    // Bytes of the engine's traffic held and not yet handled.
    qint64 heldBytes() const;
    // Messages of types this side does not know, skipped since the conversation opened.
    qint64 skippedMessages() const { return reader_.skipped(); }

signals:
    // One item of an advise loop this side started; acknowledged after the handlers ran.
    void adviseData(const QByteArray &item, const QByteArray &data);
    // The answer to a transaction that had already timed out.
    void lateAnswer(quint32 id, bool ok);
    // The engine broke the wire format; ended() follows at once.
    void protocolError();
    // The engine ended the conversation (or vanished) after it had been opened.
    void ended();

private:
    struct Pending {
        Done done;
        QTimer *timer = nullptr;
        int timeoutError = NoError;
    };

    quint32 begin(wire::Message message, int timeoutMs, int timeoutError, Done done);
    void finish(quint32 id, const Outcome &outcome);
    void connectSocket();
    void onConnected();
    void onSocketError();
    void onReadyRead();
    void onMessage(const wire::Message &message);
    // The answer to Hello: open, open again in an older version, or refused.
    void onHelloAnswer(const wire::Message &message);
    void endByEngine(bool protocolFault);
    // Fails every transaction under way with the given error, in the order they began.
    void failAll(int error);
    void dropSocket();

    QPointer<QLocalSocket> socket_;
    wire::FrameReader reader_;
    QByteArray service_;
    QByteArray topic_;
    bool open_ = false;
    int version_ = wire::Version; // asked for in Hello; spoken once open
    quint32 nextId_ = 1;
    std::map<quint32, Pending> pending_; // by transaction id; ids only grow, so this is their order
    std::deque<quint32> timedOut_;       // the newest last
    QByteArrayList advised_;             // items whose advise loop this side started
};
