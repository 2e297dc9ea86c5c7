#pragma once
// The desk: the MDI client that owns the core, its tick, the links, the terminal font and the two
// children for the whole run; it implements the core's ports and handles the frame's commands.
#include "connectioncontroller.h"
#include "ports.h"

#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include <memory>

class Beacon;
class ClusterCommands;
class FontSelection;
class HelpWindow;
class KeepAlive;
class MessageBoxNotifier;
class QMdiSubWindow;
class ScriptInterpreter;
class Settings;
class SoundEffectSpeaker;
class SpotDecoder;
class SpotReannouncer;
class SystemClock;
class TDXLIST;
class TERMINAL;
class WindowPlacement;

class CLUSTDSKTP : public QMdiArea, private StatusBar, private Terminal, private RadioPorts
{
    Q_OBJECT
public:
    CLUSTDSKTP(Settings &settings, QWidget *parent = nullptr);
    ~CLUSTDSKTP() override;

    // Reads the start-up settings and the terminal font, builds the link, creates the two
    // children and starts the 3-second tick.
    void setUp();
    // Clean-up when the program closes: placement saved, tick stopped, links closed, font table
    // released, the terminal's split position written. Runs once.
    void shutDown();

    // The single entry for menu, toolbar and list commands. An item is enabled exactly when
    // hasHandler() knows its id.
    bool hasHandler(int id) const;
    void command(int id);

    void savePlacement();
    void restorePlacement();

    // After the operator changed the settings: beacon interval and file read again, next beacon
    // in 10 seconds.
    void reloadBeacon();

    ConnectionController &controller() { return *controller_; }
    const QByteArray &statusText() const { return controller_->statusText(); }
    TDXLIST *dxList() const { return dxList_; }
    TERMINAL *terminal() const { return terminal_; }
    FontSelection &fonts() { return *fonts_; }
    QMdiSubWindow *terminalWindow() const { return terminalWindow_; }
    QMdiSubWindow *dxListWindow() const { return dxListWindow_; }

public slots:
    void connectNow();     // 1002
    void disconnectNow();  // 1003
    void askDxList();      // 1001
    void askWwv();         // 1009
    void sendAnnounce();   // 1007
    void sendDxSpot();     // 1008
    void helpTopics();     // 901
    void fontsSelection(); // 625
    void fontListChoice(); // 2500, 2510
    void beaconTx();       // 1004: the beacon goes out now

signals:
    void statusTextChanged(const QString &text);
    void linkIndicatorChanged(int image);

private:
    using Handler = void (CLUSTDSKTP::*)();
    Handler handlerFor(int id) const;

    // The "Terminal" child (index 0 of the placement keys).
    void createTerminal();
    // The "DX-LIST" child (index 1).
    void createDxList();
    QMdiSubWindow *addChild(QWidget *widget, const char *caption, QSize size);
    // Received spot lines -> decoder -> DX list -> speaker, and the re-announcer.
    void setUpSpots();
    void closeLinks();

    void setStatusText(const QByteArray &text) override;
    void setLinkIndicator(int image) override;
    // No packet-engine link yet: no radio port to re-announce spots on.
    int radioPortCount() const override { return 0; }
    void appendText(QByteArrayView bytes) override;
    void setUpScriptAndSchedules();

    Settings &settings_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<ConnectionController> controller_;
    std::unique_ptr<MessageBoxNotifier> linkNotifier_;
    std::unique_ptr<MessageBoxNotifier> commandNotifier_;
    std::unique_ptr<ClusterCommands> commands_;
    std::unique_ptr<Link> link_;
    TDXLIST *dxList_ = nullptr;
    std::unique_ptr<SoundEffectSpeaker> speaker_;
    std::unique_ptr<SpotReannouncer> reannouncer_;
    std::unique_ptr<SpotDecoder> spotDecoder_;
    TERMINAL *terminal_ = nullptr;
    QPointer<HelpWindow> help_;
    std::unique_ptr<ScriptInterpreter> script_;
    std::unique_ptr<Beacon> beacon_;
    std::unique_ptr<KeepAlive> keepAlive_;
    QTimer tick_;
    FontSelection *fonts_;
    WindowPlacement *placement_;
    QMdiSubWindow *terminalWindow_ = nullptr;
    QMdiSubWindow *dxListWindow_ = nullptr;
    bool shutDown_ = false;
};
