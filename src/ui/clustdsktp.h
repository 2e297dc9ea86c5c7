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
class Settings;
class SystemClock;
class TERMINAL;

class CLUSTDSKTP : public QMdiArea, private StatusBar, private Terminal
{
    Q_OBJECT
public:
    CLUSTDSKTP(Settings &settings, QWidget *parent = nullptr);
    ~CLUSTDSKTP() override;

    // Reads the start-up settings, creates the children, builds the link and starts the tick.
    void setUp();

    ConnectionController &controller() { return *controller_; }
    const QByteArray &statusText() const { return controller_->statusText(); }
    TERMINAL *terminal() const { return terminal_; }

public slots:
    void connectNow();    // 1002
    void disconnectNow(); // 1003
    void askDxList();     // 1001
    void askWwv();        // 1009
    void sendAnnounce();  // 1007
    void sendDxSpot();    // 1008
    void helpTopics();    // 901

signals:
    void statusTextChanged(const QString &text);
    void linkIndicatorChanged(int image);

private:
    void createTerminal();
    void setStatusText(const QByteArray &text) override;
    void setLinkIndicator(int image) override;
    void appendText(QByteArrayView bytes) override;

    Settings &settings_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<ConnectionController> controller_;
    std::unique_ptr<MessageBoxNotifier> linkNotifier_;
    std::unique_ptr<MessageBoxNotifier> commandNotifier_;
    std::unique_ptr<ClusterCommands> commands_;
    std::unique_ptr<Link> link_;
    TERMINAL *terminal_ = nullptr;
    QPointer<HelpWindow> help_;
    QTimer tick_;
};
