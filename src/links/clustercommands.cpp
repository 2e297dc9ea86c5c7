/*
 * Carries out the operator's cluster commands. Each one gives a notice and stops when the cluster
 * is not connected. Otherwise it sends its line with the connection's own line end as 'D' traffic,
 * and echoes the line without the line end to the terminal when there is one.
 */
#include "clustercommands.h"

#include "texts.h"

bool ClusterCommands::connectedCheck()
{
    if (cluster_.isConnected())
        return true;
    notifier_.message(texts::ClusterNotConnected);
    return false;
}

void ClusterCommands::sendLine(const QByteArray &line)
{
    // The destination is left empty and the line end is added here, so callers pass bare command
    // text.
    cluster_.sendToCluster({}, line + cluster_.lineEnd(), 'D', ClusterConnection::Tracing::Shown);
    if (terminal_)
        terminal_->echo(line);
}

void ClusterCommands::askDxList()
{
    if (!connectedCheck())
        return;
    sendLine(texts::AskDxListCommand);
    cluster_.setStatusText(texts::AskDxList);
}

void ClusterCommands::askWwv()
{
    if (!connectedCheck())
        return;
    sendLine(texts::AskWwvCommand);
    cluster_.setStatusText(texts::AskWwv);
}

void ClusterCommands::announce(const AskAnnouncement &ask)
{
    if (!connectedCheck())
        return;
    // The dialog runs only after the check, so an operator is never asked for text that cannot go
    // out.
    const std::optional<QByteArray> text = ask();
    if (!text)
        return;
    // Only the operator's text is cut to MaxAnnounce; the command prefix is added on top.
    sendLine(texts::AnnounceCommand + text->left(MaxAnnounce));
}

void ClusterCommands::sendDxSpot(const AskDxSpot &ask)
{
    if (!connectedCheck())
        return;
    const std::optional<DxSpot> spot = ask();
    if (!spot)
        return;
    // The dialog refuses an empty frequency or DX station; an empty comment leaves the line ending
    // in a blank, which nodes take.
    sendLine(texts::DxSpotCommand + spot->frequency.left(MaxFrequency) + ' ' +
             spot->dxStation.left(MaxDxStation) + ' ' + spot->comments.left(MaxComments));
}
