/*
 * Loads the node list from the program's resources and parses it line by line into host, port and
 * description, dropping any line it cannot use; a list that cannot be opened gives an empty
 * result.
 */
#include "publicnodes.h"

#include "fieldvalidator.h"

#include <QFile>

namespace publicnodes {

QList<PublicNode> shipped()
{
    QFile file(QStringLiteral(":/nodes/public-nodes.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

QList<PublicNode> parse(const QByteArray &text)
{
    QList<PublicNode> nodes;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.simplified();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> words = line.split(' ');
        if (words.size() < 2)
            continue;
        // A port that does not read as a valid TCP port drops the line, so "host 70000 about" is
        // skipped.
        const std::optional<int> port = tcpPortOf(QString::fromLatin1(words.at(1)));
        if (!port)
            continue;
        // The words after the port are joined again with single spaces, because simplified()
        // already collapsed every run of whitespace.
        nodes << PublicNode{words.at(0), *port, words.mid(2).join(' ')};
    }
    return nodes;
}

} // namespace publicnodes
