#pragma once
// The client side of one conversation (service, topic) with a packet engine over a local socket
// (format in conversationwire.h). Every transaction is asynchronous: it ends in its callback with
// the answer, a refusal or its time-out, and advise data arrives as a signal from the event loop.
// The packet-engine link holds two of these; nothing here ever waits.
#include "conversationwire.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QLocalSocket;
class QTimer;

class Conversation : public QObject
{
    Q_OBJECT
public:
    // Why a transaction failed, numbered like the error codes of Windows DDE engines so that an
    // engine's author recognises them in the program's "Error %d" box.
    enum Error : int {
        NoError = 0,
        AdviseTimeout = 0x4000,
        Busy = 0x4001,
        DataTimeout = 0x4002,
        NotProcessed = 0x4009,
        NoConversation = 0x400a,
        PokeTimeout = 0x400b,
        ServerDied = 0x400e,
    };

    struct Outcome {
        bool ok = false;
        int error = NoError;
        QByteArray data; // a request's answer
    };
    using Done = std::function<void(const Outcome &)>;

    explicit Conversation(QObject *parent = nullptr);
    ~Conversation() override;

    // Connects to the service's socket and asks for the topic; done tells whether it was granted.
    void open(const QByteArray &service, const QByteArray &topic, int timeoutMs, Done done);
    bool isOpen() const { return open_; }
    void poke(const QByteArray &item, quint16 format, const QByteArray &data, int timeoutMs,
              Done done);
    void request(const QByteArray &item, quint16 format, int timeoutMs, Done done);
    // With ackEach the engine waits for the acknowledgement of every item before the next one.
    void startAdvise(const QByteArray &item, quint16 format, bool ackEach, int timeoutMs,
                     Done done);
    // Ends the conversation from this side: no ended() follows, and transactions under way end
    // without their callbacks.
    void close();

signals:
    // One item of an advise loop this side started; acknowledged after the handlers ran.
    void adviseData(const QByteArray &item, const QByteArray &data);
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
    void onConnected();
    void onSocketError();
    void onReadyRead();
    void onMessage(const wire::Message &message);
    void endByEngine(bool protocolFault);
    // Fails every transaction under way with the given error, in the order they began.
    void failAll(int error);
    void dropSocket();

    QPointer<QLocalSocket> socket_;
    wire::FrameReader reader_;
    QByteArray service_;
    QByteArray topic_;
    bool open_ = false;
    quint32 nextId_ = 1;
    std::map<quint32, Pending> pending_; // by transaction id; ids only grow, so this is their order
    QByteArrayList advised_;             // items whose advise loop this side started
};
