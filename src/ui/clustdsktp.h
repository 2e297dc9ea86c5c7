#pragma once
// The desk: the MDI client that owns the connection core, its tick and the links for the whole
// run, and implements the core's ports by forwarding to the frame and the children.
#include "connectioncontroller.h"
#include "ports.h"

#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include <memory>

class ClusterCommands;
class HelpWindow;
class MessageBoxNotifier;
class Beacon;
class KeepAlive;
class ScriptInterpreter;
class Settings;
class SoundEffectSpeaker;
class SpotDecoder;
class SpotReannouncer;
class SystemClock;
class TDXLIST;
class TERMINAL;

class CLUSTDSKTP : public QMdiArea, private StatusBar, private Terminal, private RadioPorts
{
    Q_OBJECT
public:
    CLUSTDSKTP(Settings &settings, QWidget *parent = nullptr);
    ~CLUSTDSKTP() override;

    // Reads the start-up settings, creates the children, builds the link and starts the tick.
    void setUp();

    // After the operator changed the settings: beacon interval and file read again, next beacon
    // in 10 seconds.
    void reloadBeacon();

    ConnectionController &controller() { return *controller_; }
    const QByteArray &statusText() const { return controller_->statusText(); }
    TDXLIST *dxList() const { return dxList_; }
    TERMINAL *terminal() const { return terminal_; }

public slots:
    void connectNow();    // 1002
    void disconnectNow(); // 1003
    void askDxList();     // 1001
    void askWwv();        // 1009
    void sendAnnounce();  // 1007
    void sendDxSpot();    // 1008
    void helpTopics();    // 901
    void beaconTx();      // 1004: the beacon goes out now

signals:
    void statusTextChanged(const QString &text);
    void linkIndicatorChanged(int image);

private:
    void createTerminal();
    void setStatusText(const QByteArray &text) override;
    void setLinkIndicator(int image) override;
    // No packet-engine link yet: no radio port to re-announce spots on.
    int radioPortCount() const override { return 0; }
    // The "DX-LIST" child.
    void createDxList();
    // Received spot lines -> decoder -> DX list -> speaker, and the re-announcer.
    void setUpSpots();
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
};
