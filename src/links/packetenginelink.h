#pragma once
// The link with the packet engine: sets up the two conversations at start-up (registration,
// MyCall, both advise loops, the radio-port list), pokes records to the engine in order with three
// attempts each, and hands what the engine sends to the terminal and the connection (LinkEvents).
// In radio mode it carries the cluster connection, and when the engine could not be set up or went
// away it sets the conversations up again, without boxes, whenever the connection asks it to
// reopen; in TCP mode it only carries spot re-announcements, and the cluster connection neither
// waits for nor depends on it.
#include "conversation.h"
#include "engineport.h"
#include "ports.h"

#include <QObject>

#include <deque>

class Settings;
struct RadioCalls;

class PacketEngineLink : public QObject, public Link, public EnginePort
{
    Q_OBJECT
public:
    // Records waiting for a slow engine; beyond this, new ones are dropped (and traced).
    static constexpr std::size_t MaxQueued = 1000;

    struct Ports {
        LinkEvents *events = nullptr;
        Terminal *terminal = nullptr;
        Notifier *notifier = nullptr;
        const Settings *settings = nullptr;
        const RadioCalls *calls = nullptr; // port and calls at the moment each record is built
    };
    struct Timeouts {
        int transactionMs;
        int portListMs;
    };

    PacketEngineLink(const Ports &ports, bool radioMode, QObject *parent = nullptr);
    ~PacketEngineLink() override;

    void setTimeouts(const Timeouts &timeouts) { timeouts_ = timeouts; }
    // Runs the set-up steps one after another from the event loop; a failed step is reported and
    // the next one runs all the same. setUpFinished() tells when the last has run.
    void setUp();
    bool setUpFinished() const { return step_ == Finished; }
    // Ends both conversations; nothing is sent to the cluster.
    void close();

    bool monitorOpen() const { return monitor_.isOpen(); }
    bool dataOpen() const { return data_.isOpen(); }
    // The radio ports the engine reported, in its order; empty until it did.
    const QByteArrayList &portNames() const { return portNames_; }
    std::size_t queuedRecords() const { return outbox_.size(); }
    // Bytes of the engine's traffic the two conversations hold, not yet handled.
    qint64 heldBytes() const { return monitor_.heldBytes() + data_.heldBytes(); }

    // Radio mode: connect and disconnect requests ('S') and connected-mode data.
    void connectRequest() override;
    void disconnectRequest(const QByteArray &station) override;
    void send(const QByteArray &destination, const QByteArray &text, char kind) override;
    // Radio mode: runs the set-up again without boxes (the operator was told of this loss).
    void reopen() override;
    // One finished record to the engine, after those already waiting.
    void poke(const QByteArray &record) override;

private:
    enum Step { NotStarted = 0, Finished = 10 };

    void startSetUp();
    void runStep();
    // The quiet set-up of reopen() ran to its end, or failed.
    void reopened();
    void reopenFailed();
    void stepDone(const Conversation::Outcome &outcome, const char *failureText);
    void stepFailed(const QByteArray &boxText);
    // The box of a failed step: its own text, the sentence naming the engine replaced by why the
    // engine could not be talked to when that is known.
    QByteArray boxText(const char *failureText, int error);
    void requestPortList();
    // Queues a record; a connect request that cannot be queued fails the attempt at once.
    void enqueue(const QByteArray &record, bool connectRequest);
    void pump();
    void onPokeDone(const Conversation::Outcome &outcome);
    void onLateAnswer(quint32 id, bool ok);
    // The record at the front of the outbox arrived, or was given up.
    void delivered();
    void givenUp();
    void onAdvise(const QByteArray &item, const QByteArray &data);
    void onUnknownKind(char kind);
    void traceUnknownKinds();
    void onLinkStatus(const QByteArray &text);
    void onProtocolError();
    void onEnded();
    // TCP mode tells the terminal, once, instead of showing boxes, and only when [CLUSTER] REDIRECT
    // asks for the re-announcements the engine would carry.
    void tellTerminalOnce(const char *text);
    bool reannouncing() const;

    Ports ports_;
    bool radioMode_;
    Timeouts timeouts_;
    Conversation monitor_;
    Conversation data_;
    int step_ = NotStarted;
    // The set-up runs again for reopen(): a failed step ends it quietly.
    bool reopening_ = false;
    // Why the link is unusable, said again while reopening fails.
    QByteArray unusableReason_;
    QByteArrayList portNames_;
    struct Outgoing {
        QByteArray record;
        bool connectRequest = false; // its loss fails the connection attempt
    };
    std::deque<Outgoing> outbox_;
    // The transactions of the front record's tries, the first first; the one under way, if any.
    QList<quint32> tries_;
    quint32 inFlight_ = 0;
    // Why the engine could not be talked to in this set-up, for the boxes of the steps after.
    QByteArray engineProblem_;
    // Records of kinds the link does not know, on this data conversation: the first is shown,
    // the rest counted in the trace.
    qint64 unknownKinds_ = 0;
    bool closing_ = false;
    bool toldEngineGone_ = false;
    bool toldTerminal_ = false;
};
