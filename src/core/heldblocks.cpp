/*
 * Keeps received blocks in one byte array, with a queue of their sizes and arrival times beside
 * it. Dropping the oldest blocks only moves head_ forward, and release hands on the remaining
 * slices in order.
 */
#include "heldblocks.h"

#include <utility>

void HeldBlocks::hold(QByteArrayView block, qint64 arrivedMs)
{
    if (block.isEmpty())
        return;
    // A block larger than the whole budget keeps only its newest bytes: with a budget of 10, a
    // block of 15 keeps its last 10.
    if (block.size() > budget_)
        block = block.last(budget_);
    bytes_.append(block);
    held_.push_back({block.size(), arrivedMs});
    while (size() > budget_) {
        head_ += held_.front().size;
        held_.pop_front();
    }
    // The dropped bytes are removed now and then, not with every block.
    if (head_ > budget_) {
        bytes_.remove(0, head_);
        head_ = 0;
    }
}

void HeldBlocks::clear()
{
    bytes_.clear();
    head_ = 0;
    held_.clear();
}

void HeldBlocks::release(const std::function<void(QByteArrayView block, qint64 arrivedMs)> &onBlock)
{
    // Everything is taken out before the handler runs, so blocks held from inside onBlock land in
    // fresh storage.
    const QByteArray bytes = std::exchange(bytes_, {});
    const std::deque<Held> held = std::exchange(held_, {});
    qsizetype at = std::exchange(head_, 0);
    for (const Held &block : held) {
        onBlock(QByteArrayView(bytes).sliced(at, block.size), block.arrivedMs);
        at += block.size;
    }
}
