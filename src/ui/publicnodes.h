#pragma once
// The list of well-known public cluster nodes shipped with the program (resources/nodes), as the
// welcome dialog offers it: host, port and a few words on each. Parsed by a pure function, so a
// broken line is left out rather than offered.
#include <QByteArray>
#include <QList>

struct PublicNode {
    QByteArray host;
    int port = 0;
    QByteArray about;
    bool operator==(const PublicNode &) const = default;
};

namespace publicnodes {

// The list built into the program.
QList<PublicNode> shipped();
// Lines of "host port about"; blank lines and lines starting with # are skipped, and so is a line
// without a host or with a port outside 1 to 65535.
QList<PublicNode> parse(const QByteArray &text);

} // namespace publicnodes
