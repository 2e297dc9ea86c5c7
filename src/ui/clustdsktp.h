#pragma once
// The desk: the MDI client that owns the connection core, its tick and the links for the whole
// run, and implements the core's ports by forwarding to the frame and the children.
#include "connectioncontroller.h"
#include "ports.h"

#include <QMdiArea>
#include <QTimer>

#include <memory>

class Settings;
class SystemClock;

class CLUSTDSKTP : public QMdiArea, private StatusBar
{
    Q_OBJECT
public:
    CLUSTDSKTP(Settings &settings, QWidget *parent = nullptr);
    ~CLUSTDSKTP() override;

    // Reads the start-up settings, builds the links and starts the 3-second tick.
    void setUp();

    ConnectionController &controller() { return *controller_; }
    const QByteArray &statusText() const { return controller_->statusText(); }

signals:
    void statusTextChanged(const QString &text);
    void linkIndicatorChanged(int image);

private:
    void setStatusText(const QByteArray &text) override;
    void setLinkIndicator(int image) override;

    Settings &settings_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<ConnectionController> controller_;
    std::unique_ptr<Link> link_;
    QTimer tick_;
};
