#pragma once
// The desk: the MDI client that owns the connection core, its tick and the links for the whole
// run, and implements the core's ports by forwarding to the frame and the children.
#include "connectioncontroller.h"
#include "ports.h"

#include <QMdiArea>
#include <QTimer>

#include <memory>

class Settings;
class SoundEffectSpeaker;
class SpotDecoder;
class SpotReannouncer;
class SystemClock;
class TDXLIST;

class CLUSTDSKTP : public QMdiArea, private StatusBar, private RadioPorts
{
    Q_OBJECT
public:
    CLUSTDSKTP(Settings &settings, QWidget *parent = nullptr);
    ~CLUSTDSKTP() override;

    // Reads the start-up settings, builds the links and starts the 3-second tick.
    void setUp();

    ConnectionController &controller() { return *controller_; }
    const QByteArray &statusText() const { return controller_->statusText(); }
    TDXLIST *dxList() const { return dxList_; }

signals:
    void statusTextChanged(const QString &text);
    void linkIndicatorChanged(int image);

private:
    void setStatusText(const QByteArray &text) override;
    void setLinkIndicator(int image) override;
    // No packet-engine link yet: no radio port to re-announce spots on.
    int radioPortCount() const override { return 0; }
    // The "DX-LIST" child.
    void createDxList();
    // Received spot lines -> decoder -> DX list -> speaker, and the re-announcer.
    void setUpSpots();

    Settings &settings_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<ConnectionController> controller_;
    std::unique_ptr<Link> link_;
    TDXLIST *dxList_ = nullptr;
    std::unique_ptr<SoundEffectSpeaker> speaker_;
    std::unique_ptr<SpotReannouncer> reannouncer_;
    std::unique_ptr<SpotDecoder> spotDecoder_;
    QTimer tick_;
};
