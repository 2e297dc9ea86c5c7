/*
 * Models the channel as a queue of transmissions kept in order of end time. send works out each
 * frame's start and end from the sender's key-up delay and the bit rate. take removes the frames
 * that have ended and fans each one out to every other registered client. nextEvent tells the
 * caller when take next has work. addClient and removeClient keep the two maps keyed by client id
 * in step.
 */
#include "airchannel.h"

#include <algorithm>

AirChannel::AirChannel(const Options &options) : options_(options), random_(options.seed)
{
    // Clamped so airTimeMs can never divide by zero.
    options_.baud = std::max(1, options_.baud);
}

void AirChannel::addClient(int client)
{
    txDelay_[client] = 0;
    transmitterFree_[client] = 0;
}

void AirChannel::removeClient(int client)
{
    txDelay_.erase(client);
    transmitterFree_.erase(client);
}

void AirChannel::setTxDelay(int client, int tenMs)
{
    // Unknown ids are ignored, so a TXDELAY cannot create a client entry, and negative values
    // become 0.
    if (txDelay_.count(client))
        txDelay_[client] = std::max(0, tenMs);
}

qint64 AirChannel::airTimeMs(int client, qsizetype bytes) const
{
    const auto it = txDelay_.find(client);
    const qint64 keyUp = it == txDelay_.end() ? 0 : it->second * 10;
    // Two flags and two FCS bytes around the frame.
    return keyUp + (bytes + 4) * 8 * 1000 / options_.baud;
}

void AirChannel::send(int client, const QByteArray &frame, qint64 now)
{
    if (!txDelay_.count(client))
        return;
    ++counts_.sent;
    Transmission t{client, frame, now, now, false};
    if (options_.collisions) {
        // A client's own frames still queue behind each other but never wait for other clients.
        t.start = std::max(now, transmitterFree_[client]);
        t.end = t.start + airTimeMs(client, frame.size());
        transmitterFree_[client] = t.end;
        for (Transmission &other : onAir_) {
            // Two intervals overlap when each starts before the other ends, so frames that only
            // touch end to start do not collide.
            if (other.from != client && other.start < t.end && t.start < other.end) {
                // Each destroyed frame is counted once, however many others it overlaps.
                if (!other.collided)
                    ++counts_.collided;
                other.collided = true;
                t.collided = true;
            }
        }
        if (t.collided)
            ++counts_.collided;
    } else {
        t.start = std::max(now, channelFree_);
        t.end = t.start + airTimeMs(client, frame.size());
        channelFree_ = t.end;
    }
    // upper_bound puts frames with equal end times in send order, and take relies on the front
    // always ending first.
    const auto at = std::upper_bound(onAir_.begin(), onAir_.end(), t.end,
                                     [](qint64 end, const Transmission &x) { return end < x.end; });
    onAir_.insert(at, t);
}

QList<AirChannel::Delivery> AirChannel::take(qint64 now)
{
    QList<Delivery> out;
    while (!onAir_.empty() && onAir_.front().end <= now) {
        const Transmission t = onAir_.front();
        onAir_.pop_front();
        // Collided frames were already counted in send and reach nobody.
        if (t.collided)
            continue;
        // Receivers are the clients registered when the frame ends, not when it was sent.
        for (const auto &[client, delay] : txDelay_) {
            if (client == t.from)
                continue;
            // A random number is drawn only when loss is on, and each receiver gets its own draw.
            if (options_.lossShare > 0 && random_.generateDouble() < options_.lossShare) {
                ++counts_.lost;
                continue;
            }
            ++counts_.delivered;
            out << Delivery{client, t.from, t.frame};
        }
    }
    return out;
}

std::optional<qint64> AirChannel::nextEvent() const
{
    if (onAir_.empty())
        return std::nullopt;
    return onAir_.front().end;
}
