#pragma once
// The cluster nodes a TCP connection falls back along, as the settings file holds them: node 1 is
// [PACKET] TCPADR and TCPPORT with [SCRIPT] SCRIPTCONNECT, further nodes are in [NODES] (HOST2,
// PORT2, SCRIPT2, COMMANDS2, ...), and each node may have start-up commands. Read by the connection
// at every attempt, written by the Radio page.
#include "settings.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

struct ClusterNode {
    int number = 1; // the number of its keys: 1 for TCPADR and TCPPORT, n for HOSTn and PORTn
    QByteArray host;
    int port = 0;
    QByteArray script;       // the connect script; the no-script marker or empty: none
    QByteArrayList commands; // sent one per line after the login
    bool operator==(const ClusterNode &) const = default;
};

namespace clusternodes {

// Node 1 and at most this many further nodes.
inline constexpr int MaxFurtherNodes = 9;
// Start-up commands are stored in one value, separated by this character.
inline constexpr char CommandSeparator = ';';
inline constexpr int CommandsBufferSize = 1000;

// Node 1 alone, as TCPADR, TCPPORT and SCRIPTCONNECT give it, with its start-up commands.
ClusterNode first(const Settings &settings);
// Node 1, then every further node whose host is set, in the order of their numbers (a gap left by a
// hand edit is closed up).
QList<ClusterNode> read(const Settings &settings);
// The further nodes, numbered from 2 in the order given; keys of nodes no longer there are
// emptied. Node 1's address, port and script are the Radio and Scripts pages' own fields.
void writeFurther(Settings &settings, const QList<ClusterNode> &further);
void writeFirstCommands(Settings &settings, const QByteArrayList &commands);
// How many failed attempts on one node lead to the next: at least 1.
int failuresBeforeNext(const Settings &settings);

// The key that holds a node's port or host, for the operator's messages ("[NODES] PORT2").
QByteArray portKeyName(int number);
QByteArray hostKeyName(int number);

// Start-up commands as stored ("set/skimmer; sh/dx 30") and as sent, blanks around each trimmed and
// empty ones left out.
QByteArrayList splitCommands(QByteArrayView stored);
QByteArray joinCommands(const QByteArrayList &commands);

} // namespace clusternodes
