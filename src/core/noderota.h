#pragma once
// Which cluster node the next TCP attempt goes to. The list is read afresh at every attempt, so the
// Radio page's changes count from the next one; after the set number of failed attempts on one
// node the next node is tried, round and round, and a login on a node starts its count again.
// Owned by the ConnectionController; with one node it always answers node 1.
#include "clusternodes.h"

class NodeRota
{
public:
    // Reads the list and the number of failures that lead on; the node this attempt goes to.
    const ClusterNode &startAttempt(const Settings &settings);
    // The node of the attempt under way (node 1 before the first attempt).
    const ClusterNode &current() const;
    // Its place in the list, from 1, and the length of the list.
    int position() const { return index_ + 1; }
    int count() const { return nodes_.isEmpty() ? 1 : int(nodes_.size()); }
    // The attempt on the current node failed; true when the next one goes to another node.
    bool failed();
    // The node took the login: its failures are forgotten.
    void loggedIn() { failures_ = 0; }

private:
    QList<ClusterNode> nodes_;
    int index_ = 0;
    int failures_ = 0;
    int failuresBeforeNext_ = 3;
};
