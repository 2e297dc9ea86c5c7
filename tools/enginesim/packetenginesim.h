#pragma once
// A packet engine to run the client against on one machine, without a radio: serves the engine's
// service, topics and items over the conversation layer, bridges each connected-mode link the
// client asks for to a TCP cluster node (link-status, data cut to packets with CR line ends),
// shows unproto frames as a monitor would, reports heard stations, and misbehaves on request.
#include "conversationserver.h"

#include <QByteArrayList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>

class QTcpSocket;

class PacketEngineSim : public QObject, private ConversationHandler
{
    Q_OBJECT
public:
    struct Options {
        QByteArrayList ports{"144.800 MHz 1200 Bd", "438.300 MHz 9600 Bd"};
        // Answers the port-list request with these bytes instead of a list built from ports.
        QByteArray portsReply;
        QString nodeHost = QStringLiteral("127.0.0.1");
        quint16 nodePort = 9000;
        int packetLength = 128;
        int heardSeconds = 60; // a heard station this often; 0: never
        // Misbehaviour: refuse set-up step 3 to 9 (monitor topic, registration, data topic, the
        // INFODATA advise loop, MyCall, the STATUSDATA advise loop, the port list).
        int refuseStep = 0;
        int dropAfterSeconds = 0;       // end every conversation this long after the start
        int incomingConnectSeconds = 0; // a station connects to us this long after the start
        int unknownRecordSeconds = 0;   // a record of an unknown kind this long after the start
        int silentPokes = 0;            // leave the first record pokes unanswered
    };

    explicit PacketEngineSim(const Options &options, QObject *parent = nullptr);
    ~PacketEngineSim() override;

    // Listens on the service's socket and starts the timers.
    bool start();
    QString errorString() const { return server_.errorString(); }
    QString socketPath() const { return server_.socketPath(); }

    // What the client sent: every record poked on the monitor conversation, as it arrived (also
    // the ones left unanswered), and the own calls registered on data conversations.
    const QByteArrayList &records() const { return records_; }
    const QByteArrayList &myCalls() const { return myCalls_; }
    int conversationCount() const { return int(server_.conversations().size()); }
    // Connected-mode links that are up, by the remote station's call.
    QByteArrayList linkedStations() const;

    // Records towards the client, on every data conversation with the advise loop running.
    void sendIncomingConnect(const QByteArray &call, int port = 0);
    void sendUnknownRecord(char kind = 'Q');
    void sendHeard(const QByteArray &call, quint32 firstHeard, quint32 lastHeard, int port = 0);
    void sendRaw(const QByteArray &item, const QByteArray &record);
    // Ends every conversation; the engine keeps listening.
    void dropConversations();

signals:
    // An unproto frame ('M' or 'V') as the monitor shows it.
    void monitorLine(const QByteArray &line);
    // What the engine does (links opened and closed, refusals); for its operator.
    void note(const QByteArray &line);

private:
    struct Bridge {
        std::unique_ptr<QTcpSocket> socket;
        quint8 port = 0;
        bool up = false;
        bool lastWasCr = false;
    };

    bool acceptTopic(const QByteArray &topic) override;
    Answer poke(ServerConversation &conversation, const QByteArray &item,
                const QByteArray &data) override;
    Reply request(ServerConversation &conversation, const QByteArray &item) override;
    Answer startAdvise(ServerConversation &conversation, const QByteArray &item) override;

    Answer onRecord(const QByteArray &bytes);
    void openLink(quint8 port, const QByteArray &station);
    void closeLink(quint8 port, const QByteArray &station);
    void forgetLink(std::map<QByteArray, Bridge>::iterator it);
    void onNodeText(const QByteArray &station);
    void sendStatus(quint8 port, const QByteArray &text);
    void sendHeardTick();
    QByteArray portsReply() const;

    Options options_;
    ConversationServer server_;
    QByteArrayList topics_; // data topics registered with 'X'
    QByteArrayList records_;
    QByteArrayList myCalls_;
    std::map<QByteArray, Bridge> links_;
    QList<QByteArray> heard_;
    QTimer heardTimer_;
    int silentPokesLeft_ = 0;
    int heardIndex_ = 0;
};
