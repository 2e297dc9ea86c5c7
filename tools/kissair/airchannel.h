#pragma once
// One simulated radio channel, as a pure model on a clock in milliseconds: a frame a client hands
// to its transmitter is on the air for its key-up delay (the client's KISS TXDELAY) plus its bits
// at the channel's bit rate, and reaches every other client when it ends. Transmitters listen
// before they talk (one frame on the air at a time, in the order sent) unless collisions are on:
// then each keys up at once and frames that overlap destroy each other. A share of frames can be
// lost at random, for each receiver on its own. KissAirServer runs it on real time.
#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <deque>
#include <map>
#include <optional>

class AirChannel
{
public:
    struct Options {
        int baud = 1200;
        double lossShare = 0;
        bool collisions = false;
        quint32 seed = 1;
    };
    struct Delivery {
        int to = 0;
        int from = 0;
        QByteArray frame;
    };
    struct Counts {
        qint64 sent = 0;
        qint64 delivered = 0;
        qint64 lost = 0;     // frame-receiver pairs lost at random
        qint64 collided = 0; // frames destroyed by another on the air
    };

    explicit AirChannel(const Options &options);

    void addClient(int client);
    void removeClient(int client);
    void setTxDelay(int client, int tenMs);
    // The time a frame of this many bytes (flags and FCS added) holds the channel.
    qint64 airTimeMs(int client, qsizetype bytes) const;
    // The client keys up with this frame at `now` (or when the channel is free).
    void send(int client, const QByteArray &frame, qint64 now);
    // Frames whose transmission has ended by `now`, for each receiver.
    QList<Delivery> take(qint64 now);
    std::optional<qint64> nextEvent() const;
    const Counts &counts() const { return counts_; }

private:
    struct Transmission {
        int from;
        QByteArray frame;
        qint64 start;
        qint64 end;
        bool collided = false;
    };

    Options options_;
    QRandomGenerator random_;
    std::map<int, int> txDelay_;            // 10 ms units, by client
    std::map<int, qint64> transmitterFree_; // with collisions: each transmitter on its own
    qint64 channelFree_ = 0;
    std::deque<Transmission> onAir_; // by end time
    Counts counts_;
};
