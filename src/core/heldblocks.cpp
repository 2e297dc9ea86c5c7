#include "heldblocks.h"

#include <utility>

void HeldBlocks::hold(QByteArrayView block)
{
    if (block.isEmpty())
        return;
    if (block.size() > budget_)
        block = block.last(budget_);
    bytes_.append(block);
    sizes_.push_back(block.size());
    while (size() > budget_) {
        head_ += sizes_.front();
        sizes_.pop_front();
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
    sizes_.clear();
}

void HeldBlocks::release(const std::function<void(QByteArrayView block)> &onBlock)
{
    const QByteArray bytes = std::exchange(bytes_, {});
    const std::deque<qsizetype> sizes = std::exchange(sizes_, {});
    qsizetype at = std::exchange(head_, 0);
    for (const qsizetype size : sizes) {
        onBlock(QByteArrayView(bytes).sliced(at, size));
        at += size;
    }
}
