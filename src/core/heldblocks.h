#pragma once
// Received blocks held back until the connection knows what to do with them (between link-up and
// the script's start), kept as the blocks they came in, within a byte budget: when it is spent the
// oldest whole blocks go. Used by the connection controller.
#include <QByteArray>
#include <QByteArrayView>

#include <deque>
#include <functional>

class HeldBlocks
{
public:
    explicit HeldBlocks(qsizetype budget) : budget_(budget) {}

    void hold(QByteArrayView block);
    void clear();
    qsizetype size() const { return bytes_.size() - head_; }

    // Hands the held blocks on in order and forgets them; blocks held meanwhile wait for the next
    // call.
    void release(const std::function<void(QByteArrayView block)> &onBlock);

private:
    qsizetype budget_;
    QByteArray bytes_;
    qsizetype head_ = 0; // bytes before it belong to blocks already dropped
    std::deque<qsizetype> sizes_;
};
