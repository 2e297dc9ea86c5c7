#pragma once
// The AX.25 side of one radio port: reads every frame the port receives, keeps the connected-mode
// links of the engine's calls (one DataLink each), answers calls to them or refuses with DM, and
// builds unproto frames. Pure: bytes and times in, frames and events out through an Output. The
// engine's AX.25 radio port owns one; tests and benchmarks join two through an in-memory channel.
#include "ax25frame.h"
#include "datalink.h"

#include <QByteArray>
#include <QList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class Ax25Station
{
public:
    class Output
    {
    public:
        virtual ~Output() = default;
        // A frame to put on the air.
        virtual void transmit(const Ax25Frame &frame) = 0;
        virtual void linkEvent(const Ax25Address &local, const Ax25Address &remote,
                               DataLink::Event event) = 0;
        virtual void received(const Ax25Address &local, const Ax25Address &remote,
                              const QByteArray &data) = 0;
        // Frames to one of these calls are ours (answered, or refused with DM).
        virtual bool isOwnCall(const Ax25Address &call) const = 0;
        // A station calling one of our calls is answered with UA when this says yes.
        virtual bool acceptsCall(const Ax25Address &local) const = 0;
        // Every frame read, whoever it is for (the heard list and the monitor).
        virtual void heard(const Ax25Frame &) {}
        // An unproto frame that has reached its destination (every digipeater repeated it).
        virtual void unproto(const Ax25Frame &) {}
        // Bytes that are no AX.25 frame, with the reason.
        virtual void badFrame(const QString &) {}
    };

    Ax25Station(const DataLink::Params &params, Output &output);
    ~Ax25Station();

    void receive(QByteArrayView bytes, qint64 now);
    // Calls remote from local (a link that is up or on its way stays as it is). Returns the link.
    DataLink &connect(const Ax25Address &local, const Ax25Address &remote,
                      const QList<Ax25Address> &via, qint64 now);
    void disconnect(const Ax25Address &local, const Ax25Address &remote, qint64 now);
    // Queues data on the link; false when there is no such link.
    bool send(const Ax25Address &local, const Ax25Address &remote, const QByteArray &data,
              qint64 now);
    void sendUnproto(const Ax25Address &source, const Ax25Address &destination,
                     const QList<Ax25Address> &via, const QByteArray &info);
    // Every link ends without a frame (the port went away).
    void abortAll();

    void expire(qint64 now);
    std::optional<qint64> nextDeadline() const;

    DataLink *link(const Ax25Address &local, const Ax25Address &remote);
    QList<const DataLink *> links() const;
    const DataLink::Params &params() const { return params_; }

private:
    struct Entry;
    struct Depth;
    static QByteArray key(const Ax25Address &local, const Ax25Address &remote);
    Entry &entry(const Ax25Address &local, const Ax25Address &remote,
                 const QList<Ax25Address> &path);
    void answerWithoutLink(const Ax25Frame &f);
    void sweep();

    DataLink::Params params_;
    Output &output_;
    std::map<QByteArray, std::unique_ptr<Entry>> links_;
    std::vector<std::unique_ptr<Entry>> retired_;
    int depth_ = 0;
};
