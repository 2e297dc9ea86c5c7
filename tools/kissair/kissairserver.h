#pragma once
// The simulated radio channel on a TCP port: any number of KISS-over-TCP clients (engines,
// soundcard-modem stand-ins) share one AirChannel; each data frame a client sends reaches the
// others after its air time. A client's TXDELAY parameter sets its key-up delay; other parameters
// are taken and ignored, as a modem without a real transmitter would.
#include "airchannel.h"
#include "kiss.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

#include <map>

class QTcpSocket;

class KissAirServer : public QObject
{
    Q_OBJECT
public:
    explicit KissAirServer(const AirChannel::Options &options, QObject *parent = nullptr);
    ~KissAirServer() override;

    bool listen(const QHostAddress &address, quint16 port);
    quint16 serverPort() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }
    int clients() const { return int(clients_.size()); }
    const AirChannel::Counts &counts() const { return channel_.counts(); }

signals:
    // What happens on the channel, for its console.
    void note(const QByteArray &line);

private:
    struct Client {
        QTcpSocket *socket = nullptr;
        kiss::Decoder decoder;
        QByteArray name; // "client 2 (127.0.0.1:40312)"
    };

    void onNewConnection();
    void onReadyRead(int id);
    void onGone(int id);
    void deliver();
    void schedule();

    AirChannel channel_;
    QTcpServer server_;
    std::map<int, Client> clients_;
    int nextId_ = 1;
    QElapsedTimer clock_;
    QTimer wake_;
};
