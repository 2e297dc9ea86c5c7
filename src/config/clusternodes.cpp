/*
 * Reads the cluster nodes from the settings and writes them back. Node 1 comes from its own
 * address, port and script keys, while nodes 2 to 10 come from numbered keys in the nodes section.
 * Every node's start-up commands are kept as one value joined by the separator and split again on
 * reading.
 */
#include "clusternodes.h"

namespace clusternodes {

namespace {

// The name and number are joined without a separator: "HOST" and 3 give "HOST3".
QByteArray keyName(const char *name, int number)
{
    return name + QByteArray::number(number);
}

QByteArray readNodeKey(const Settings &settings, const char *name, int number, int bufferSize)
{
    return settings.readString(keys::NodesSection, keyName(name, number), "", bufferSize).trimmed();
}

// Writes a further node's key, or empties it when there is nothing to keep and it holds a value:
// a node removed on the Radio page leaves no keys that would bring it back, and a file that never
// had one gets no empty keys.
void writeNodeKey(Settings &settings, const char *name, int number, const QByteArray &value)
{
    const QByteArray key = keyName(name, number);
    // A buffer of 2 is enough to tell whether the key holds anything at all.
    if (value.isEmpty() && settings.readString(keys::NodesSection, key, "", 2).isEmpty())
        return;
    settings.writeString(keys::NodesSection, key, value);
}

} // namespace

ClusterNode first(const Settings &settings)
{
    ClusterNode node;
    node.host = settings.read(keys::TcpAdr).trimmed();
    node.port = settings.read(keys::TcpPort);
    node.script = settings.read(keys::ScriptConnect);
    node.commands = splitCommands(readNodeKey(settings, "COMMANDS", 1, CommandsBufferSize));
    return node;
}

QList<ClusterNode> read(const Settings &settings)
{
    QList<ClusterNode> nodes{first(settings)};
    // Keys 2 to 10 are looked at, so with HOST3 empty, a HOST5 still becomes the second entry.
    for (int n = 2; n <= MaxFurtherNodes + 1; ++n) {
        ClusterNode node;
        node.host = readNodeKey(settings, "HOST", n, keys::TcpAdr.bufferSize);
        if (node.host.isEmpty())
            continue;
        // The number stays the one whose keys were read, so messages name HOST5 and not its place
        // in the list.
        node.number = n;
        node.port = settings.readInt(keys::NodesSection, keyName("PORT", n), 0);
        node.script = readNodeKey(settings, "SCRIPT", n, keys::ScriptConnect.bufferSize);
        node.commands = splitCommands(readNodeKey(settings, "COMMANDS", n, CommandsBufferSize));
        nodes << node;
    }
    return nodes;
}

void writeFurther(Settings &settings, const QList<ClusterNode> &further)
{
    // All nine slots are written each time, so slots beyond the list's size get empty values and
    // lose any keys they held.
    for (int i = 0; i < MaxFurtherNodes; ++i) {
        const int n = i + 2;
        const bool kept = i < further.size();
        const ClusterNode node = kept ? further.at(i) : ClusterNode{};
        writeNodeKey(settings, "HOST", n, node.host);
        // A kept node always writes its port, even 0; a removed one writes an empty value.
        writeNodeKey(settings, "PORT", n, kept ? QByteArray::number(node.port) : QByteArray());
        writeNodeKey(settings, "SCRIPT", n, node.script);
        writeNodeKey(settings, "COMMANDS", n, joinCommands(node.commands));
    }
}

void writeFirstCommands(Settings &settings, const QByteArrayList &commands)
{
    writeNodeKey(settings, "COMMANDS", 1, joinCommands(commands));
}

int failuresBeforeNext(const Settings &settings)
{
    // A missing, zero or negative setting still gives one attempt per node.
    return qMax(1, settings.read(keys::NodeFailures));
}

QByteArray portKeyName(int number)
{
    if (number <= 1)
        return QByteArray("[") + keys::TcpPort.section + "] " + keys::TcpPort.name;
    return QByteArray("[") + keys::NodesSection + "] " + keyName("PORT", number);
}

QByteArray hostKeyName(int number)
{
    if (number <= 1)
        return QByteArray("[") + keys::TcpAdr.section + "] " + keys::TcpAdr.name;
    return QByteArray("[") + keys::NodesSection + "] " + keyName("HOST", number);
}

QByteArrayList splitCommands(QByteArrayView stored)
{
    QByteArrayList commands;
    // "a; ;b " splits into "a" and "b".
    for (const QByteArray &piece : stored.toByteArray().split(CommandSeparator)) {
        if (const QByteArray command = piece.trimmed(); !command.isEmpty())
            commands << command;
    }
    return commands;
}

QByteArray joinCommands(const QByteArrayList &commands)
{
    return commands.join(QByteArray("; "));
}

} // namespace clusternodes
