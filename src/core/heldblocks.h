#pragma once
// Received blocks held back until the connection knows what to do with them (between link-up and
// the script's start), kept as the blocks they came in with the moment each came, within a byte
// budget: when it is spent the oldest whole blocks go. Used by the connection controller.
#include <QByteArray>
#include <QByteArrayView>

#include <deque>
#include <functional>

class HeldBlocks
{
public:
    explicit HeldBlocks(qsizetype budget) : budget_(budget) {}

    // A block that came at `arrivedMs` (milliseconds, as the controller's clock gives them).
    void hold(QByteArrayView block, qint64 arrivedMs = 0);
    void clear();
    qsizetype size() const { return bytes_.size() - head_; }

    // Hands the held blocks on in order and forgets them; blocks held meanwhile wait for the next
    // call.
    void release(const std::function<void(QByteArrayView block, qint64 arrivedMs)> &onBlock);

private:
    qsizetype budget_;
    QByteArray bytes_;
    qsizetype head_ = 0; // bytes before it belong to blocks already dropped
    struct Held {
        qsizetype size;
        qint64 arrivedMs;
    };
    std::deque<Held> held_;
};
