/*
 * Chooses the cluster node for each attempt: startAttempt reloads the list and failure threshold
 * from settings, failed counts misses and moves round the list, and current answers a default node
 * when the list is empty.
 */
#include "noderota.h"

const ClusterNode &NodeRota::startAttempt(const Settings &settings)
{
    nodes_ = clusternodes::read(settings);
    failuresBeforeNext_ = clusternodes::failuresBeforeNext(settings);
    // The node tried last may have been removed meanwhile: the list starts again.
    if (index_ >= nodes_.size()) {
        index_ = 0;
        failures_ = 0;
    }
    return current();
}

const ClusterNode &NodeRota::current() const
{
    static const ClusterNode none;
    return nodes_.isEmpty() ? none : nodes_.at(index_);
}

bool NodeRota::failed()
{
    if (nodes_.size() < 2)
        return false;
    if (++failures_ < failuresBeforeNext_)
        return false;
    failures_ = 0;
    // With three nodes, index 2 wraps back to 0.
    index_ = (index_ + 1) % int(nodes_.size());
    return true;
}
