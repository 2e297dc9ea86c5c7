#pragma once
// The operator's cluster commands (ask for the DX list or WWV, announce, send a DX spot): each
// checks that the cluster is connected, composes its line, hands it to the cluster connection's
// sender and shows it in the terminal as a typed line is shown.
#include "ports.h"

#include <QByteArray>

#include <functional>
#include <optional>

class ClusterCommands
{
public:
    // Field widths of the composed lines; longer input is cut.
    static constexpr qsizetype MaxAnnounce = 249;
    static constexpr qsizetype MaxDxStation = 19;
    static constexpr qsizetype MaxFrequency = 19;
    static constexpr qsizetype MaxComments = 29;

    // What the spot dialog gives back, already in the cluster's code page.
    struct DxSpot {
        QByteArray frequency;
        QByteArray dxStation;
        QByteArray comments;
    };
    // The dialogs are asked only once the connection is known to be up; nullopt means cancelled.
    using AskAnnouncement = std::function<std::optional<QByteArray>()>;
    using AskDxSpot = std::function<std::optional<DxSpot>()>;

    ClusterCommands(ClusterConnection &cluster, Notifier &notifier, Terminal *terminal = nullptr)
        : cluster_(cluster), notifier_(notifier), terminal_(terminal)
    {
    }

    void askDxList();                          // Ask DX List
    void askWwv();                             // Ask WWV
    void announce(const AskAnnouncement &ask); // Send Announcement
    void sendDxSpot(const AskDxSpot &ask);     // Send DX Spot

private:
    bool connectedCheck();
    void sendLine(const QByteArray &line);

    ClusterConnection &cluster_;
    Notifier &notifier_;
    Terminal *terminal_;
};
