#pragma once
// AX.25 stations on a simulated radio channel in memory, on a clock the test moves: a frame
// occupies the channel for its air time at the bit rate (or a fixed delay at bit rate 0), frames
// wait for a free channel, and each frame can be lost, by a test's choice or at random with a
// share. Tests of the data link and the engine's benchmark run two stations through it.
#include "ax25station.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SimAir;

struct SimStation : Ax25Station::Output {
    SimStation(SimAir &air, int index, const char *call, const DataLink::Params &params);

    void transmit(const Ax25Frame &frame) override;
    void linkEvent(const Ax25Address &, const Ax25Address &, DataLink::Event event) override
    {
        events << event;
    }
    void received(const Ax25Address &, const Ax25Address &, const QByteArray &data) override
    {
        got += data;
        ++deliveries;
    }
    bool isOwnCall(const Ax25Address &a) const override { return a.sameStation(call); }
    bool acceptsCall(const Ax25Address &) const override { return accepts; }
    void badFrame(const QString &why) override { bad << why; }

    // The one link of the station, if any.
    DataLink *link() const
    {
        const QList<const DataLink *> all = station.links();
        return all.isEmpty() ? nullptr : const_cast<DataLink *>(all.first());
    }
    int sentOf(Ax25Frame::Type type) const
    {
        int n = 0;
        for (const Ax25Frame &f : sent)
            n += f.type == type;
        return n;
    }

    SimAir &air;
    int index;
    Ax25Address call;
    bool accepts = true;
    Ax25Station station;
    QList<DataLink::Event> events;
    QList<Ax25Frame> sent;
    QStringList bad;
    QByteArray got;
    int deliveries = 0;
};

class SimAir
{
public:
    // Bit rate 0: every frame takes fixedDelayMs.
    explicit SimAir(int baud = 0, qint64 fixedDelayMs = 50) : baud_(baud), delay_(fixedDelayMs) {}

    SimStation &add(const char *call, const DataLink::Params &params = {})
    {
        stations_.push_back(
            std::make_unique<SimStation>(*this, int(stations_.size()), call, params));
        return *stations_.back();
    }

    qint64 now = 0;
    double lossShare = 0;
    QRandomGenerator random{12345};
    // Returns true to lose this frame (sent by the station with this index).
    std::function<bool(int from, const Ax25Frame &frame)> lose;
    int lost = 0;
    int carried = 0;

    qint64 airTimeMs(qsizetype bytes) const
    {
        // Flags and FCS add four bytes; bit stuffing is left out.
        return baud_ > 0 ? (bytes + 4) * 8 * 1000 / baud_ : delay_;
    }

    void transmit(int from, const Ax25Frame &frame)
    {
        const QByteArray bytes = frame.encode();
        const qint64 start = std::max(now, freeAt_);
        freeAt_ = start + airTimeMs(bytes.size());
        bool gone = lose && lose(from, frame);
        if (!gone && lossShare > 0)
            gone = random.generateDouble() < lossShare;
        if (gone)
            ++lost;
        onAir_.push_back({from, bytes, freeAt_, gone});
    }

    // Runs deliveries and timers in time order up to the given time.
    void runUntil(qint64 until)
    {
        while (step(until)) {
        }
        now = std::max(now, until);
    }
    // Runs until done() holds or the time limit; returns done().
    bool runUntil(const std::function<bool()> &done, qint64 limit)
    {
        while (!done() && step(limit)) {
        }
        return done();
    }
    void run(qint64 forMs) { runUntil(now + forMs); }

private:
    struct OnAir {
        int from;
        QByteArray bytes;
        qint64 endsAt;
        bool lost;
    };

    bool step(qint64 limit)
    {
        std::optional<qint64> next;
        if (!onAir_.empty())
            next = onAir_.front().endsAt;
        for (const auto &s : stations_) {
            const std::optional<qint64> d = s->station.nextDeadline();
            if (d && (!next || *d < *next))
                next = d;
        }
        if (!next || *next > limit)
            return false;
        now = std::max(now, *next);
        if (!onAir_.empty() && onAir_.front().endsAt <= now) {
            const OnAir f = onAir_.front();
            onAir_.pop_front();
            if (!f.lost) {
                ++carried;
                for (const auto &s : stations_) {
                    if (s->index != f.from)
                        s->station.receive(f.bytes, now);
                }
            }
            return true;
        }
        for (const auto &s : stations_)
            s->station.expire(now);
        return true;
    }

    int baud_;
    qint64 delay_;
    qint64 freeAt_ = 0;
    std::deque<OnAir> onAir_;
    std::vector<std::unique_ptr<SimStation>> stations_;
};

inline SimStation::SimStation(SimAir &air, int index, const char *call,
                              const DataLink::Params &params)
    : air(air), index(index), call(*Ax25Address::fromText(call)), station(params, *this)
{
}

inline void SimStation::transmit(const Ax25Frame &frame)
{
    sent << frame;
    air.transmit(index, frame);
}
