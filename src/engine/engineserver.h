#pragma once
// The engine's side of the conversation layer (conversationwire.h): serves the packet engine's
// service, topics and items to the client exactly as the client expects them. Records the client
// pokes become calls, data and unproto frames on the radio ports; what the ports report comes back
// as link-status ('C'), data ('D') and heard-station ('H') records on the client's advise loops,
// and as lines on the monitor item. The client's registered call is the engine's own call on the
// air; the client's links end when the client goes. Switches make it misbehave on purpose, for the
// client's tests.
#include "callbook.h"
#include "conversationserver.h"
#include "heardlist.h"
#include "radioport.h"

#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class EngineServer : public QObject, private ConversationHandler
{
    Q_OBJECT
public:
    struct Options {
        // A station heard again is reported to the client when it was silent this long.
        int heardReportSeconds = 600;
        // Misbehaviour: refuse set-up step 3 to 9 (monitor topic, registration, data topic, the
        // INFODATA advise loop, MyCall, the STATUSDATA advise loop, the port list).
        int refuseStep = 0;
        int dropAfterSeconds = 0;       // end every conversation this long after the start
        int incomingConnectSeconds = 0; // station XX1XX connects to us this long after the start
        int unknownRecordSeconds = 0;   // a record of an unknown kind this long after the start
        int silentPokes = 0;            // leave the first record pokes unanswered
        int slowAnswersMs = 0;          // answer every record poke this late (carried out at once)
        quint32 wireVersions = wire::SpokenVersions; // versions of the format it accepts
        QByteArray portsReply; // answer the port list with these bytes instead
    };

    // The ports in the order of the port list; the calls the engine answers to on the air.
    EngineServer(const Options &options, QList<RadioPort *> ports, CallBook &calls,
                 QObject *parent = nullptr);
    ~EngineServer() override;

    // Listens for the client (unless told not to) and opens the ports.
    bool start(bool listen = true);
    QString errorString() const { return server_.errorString(); }
    QString socketPath() const { return server_.socketPath(); }
    // Seconds since 1970 for heard times; the system clock unless a test sets one.
    void setWallClock(std::function<qint64()> clock) { wallClock_ = std::move(clock); }

    const HeardList &heardList() const { return heard_; }
    const QByteArrayList &myCalls() const { return myCalls_; }
    int conversationCount() const { return int(server_.conversations().size()); }

    // Records towards the client, on every data conversation with the advise loop running.
    void sendStatus(int port, const QByteArray &text);
    void sendUnknownRecord(char kind = 'Q');
    void sendRaw(const QByteArray &item, const QByteArray &record);
    // Ends every conversation; the engine keeps listening.
    void dropConversations();

signals:
    // What the engine does, for its console.
    void note(const QByteArray &line);
    // Every record the client poked, as it arrived, before the engine looked at it (also one it
    // leaves unanswered on purpose).
    void recordReceived(const QByteArray &record);

private:
    bool acceptTopic(const QByteArray &topic) override;
    Answer poke(ServerConversation &conversation, const QByteArray &item,
                const QByteArray &data) override;
    Reply request(ServerConversation &conversation, const QByteArray &item) override;
    Answer startAdvise(ServerConversation &conversation, const QByteArray &item) override;
    void repeated(ServerConversation &conversation, const QByteArray &item) override;
    void ended(ServerConversation &conversation) override;
    int answerDelayMs(ServerConversation &conversation, const QByteArray &item) override;

    Answer onRecord(const QByteArray &bytes);
    void onLinkChanged(int port, const QByteArray &local, const QByteArray &remote,
                       RadioPort::LinkChange change);
    void onData(int port, const QByteArray &local, const QByteArray &remote,
                const QByteArray &data);
    void onHeard(int port, const QByteArray &call);
    void onMonitor(int port, const QByteArray &line);
    void checkBacklog();
    QByteArray portsReply() const;
    QByteArray heardText() const;
    QByteArray usersText() const;

    Options options_;
    QList<RadioPort *> ports_;
    CallBook &calls_;
    ConversationServer server_;
    QByteArrayList topics_; // data topics registered with 'X'
    QByteArrayList myCalls_;
    HeardList heard_;
    int silentPokesLeft_ = 0;
    std::function<qint64()> wallClock_;
    QTimer backlog_;
    bool busy_ = false;
    bool stopping_ = false;
};
