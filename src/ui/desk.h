#pragma once
// The desk: the MDI client that holds the children ("Terminal", "DX-LIST" and "BAND MAP"), the
// terminal font, the window placement and the commands of the frame, one QAction each. It owns the
// Session and hands it the windows as its ports (status bar, device status, terminal, spot views,
// message boxes). The spot commands (rotator, rig, "Do I need this?") act on the spot the DX list
// names: the one double-clicked or under its pop-up menu, else the selected one; a click on the
// band map tunes the rig to the spot it names with the same command.
#include "ports.h"
#include "windowplacement.h"

#include <QHash>
#include <QMdiArea>
#include <QPointer>

#include <memory>
#include <optional>

struct ColourTables;
class BandMapWindow;
class DxListWindow;
class FontSelection;
class HelpWindow;
class MessageBoxNotifier;
class NeedWindow;
class QAction;
class QMdiSubWindow;
class Session;
class Settings;
class SpotViews;
class TerminalWindow;

class Desk : public QMdiArea, private StatusBar, private DeviceStatus
{
    Q_OBJECT
public:
    Desk(Settings &settings, QWidget *parent = nullptr);
    // With a clock of the caller's (tests move it by hand); without one the system clock.
    Desk(Settings &settings, const Clock *clock, QWidget *parent = nullptr);
    ~Desk() override;

    // Reads the terminal font, creates the two children and sets the session up with them: the
    // windows, then the session.
    void setUp();
    void setUpWindows();
    // Sets the session up with the windows, once; not after the desk has shut down.
    void startSession();
    // Clean-up when the program closes: placement saved, session ended, font table released, the
    // terminal's split position written. Runs once.
    void shutDown();

    // One action per command the desk carries out, each connected to its slot. The frame puts them
    // in its menu and toolbar, the DX list's pop-up menu holds the three spot commands. Those are
    // enabled while a spot is selected and their device (rotator, rig, log) is configured.
    struct Actions {
        QAction *properties;
        QAction *connectNow;
        QAction *disconnectNow;
        QAction *beaconTx;
        QAction *askDxList;
        QAction *askWwv;
        QAction *sendAnnounce;
        QAction *sendDxSpot;
        QAction *rotateAntenna;
        QAction *setTrcvrFreq;
        QAction *doINeedThis;
        QAction *showBandMap;
        QAction *fontsSelection;
        QAction *helpTopics;
        // The View menu's switches of the DX list: its filter bar, and speech of shown spots only.
        QAction *viewFilterBar;
        QAction *speakOnlyShown;
    };
    const Actions &actions() const { return actions_; }

    void savePlacement();
    void restorePlacement();
    // Shows a child again (closing one only hides it) and brings it to the front.
    void bringBack(QMdiSubWindow *child);
    // Tiles the children (Qt::Horizontal: side by side); they stay tiled as the frame is resized,
    // until the operator moves or resizes one of them.
    void tile(Qt::Orientation direction);

    Session &session() { return *session_; }
    DxListWindow *dxList() const { return dxList_; }
    BandMapWindow *bandMap() const { return bandMap_; }
    TerminalWindow *terminal() const { return terminal_; }
    FontSelection &fonts() { return *fonts_; }
    QMdiSubWindow *terminalChild() const { return terminalChild_; }
    QMdiSubWindow *dxListChild() const { return dxListChild_; }
    QMdiSubWindow *bandMapChild() const { return bandMapChild_; }
    NeedWindow *needWindow() const;

public slots:
    void openProperties();
    void connectNow();
    void disconnectNow();
    void askDxList();
    void askWwv();
    void sendAnnounce();
    void sendDxSpot();
    void helpTopics();
    void fontsSelection();
    void beaconTx(); // the beacon goes out now
    // The spot commands act on the spot the DX list names, and do nothing without one or without
    // their device.
    void rotateAntenna();
    void setTrcvrFreq();
    void doINeedThis();
    // Shows the band map (closing it only hides it).
    void showBandMap();

protected:
    bool viewportEvent(QEvent *event) override;

signals:
    void statusTextChanged(const QString &text);
    void linkIndicatorChanged(int image);
    void deviceStatusChanged(const QString &text);

private:
    void createActions();
    // An action that runs a slot; image: the number of its toolbar image, 0 for none.
    QAction *makeAction(const char *text, void (Desk::*slot)(), int image = 0);
    // Enables the spot commands that the selected spot and the station's devices allow.
    void updateSpotActions();
    // The store slot of the spot the DX list names for a command; -1 when it names none, or when
    // the spot has left the list (the status bar says so).
    int targetSlot();
    void tellSpotLeft(const QByteArray &dxCall);

    // The "Terminal" child (index 0 of the placement keys).
    void createTerminal();
    // The "DX-LIST" child (index 1).
    void createDxList();
    // The "BAND MAP" child (index 2), hidden until the operator asks for it.
    void createBandMap();
    // A click on the band map: the spot is selected in the list and the rig tuned to it.
    void tuneFromMap(quint64 serial, const QByteArray &dxCall);
    QMdiSubWindow *addChild(QWidget *widget, const char *caption, QSize size,
                            WindowPlacement::Hidden hidden = WindowPlacement::Hidden::ComesBack);

    void setStatusText(const QByteArray &text) override;
    void setLinkIndicator(int image) override;
    void setDeviceStatus(const QByteArray &text) override;

    Settings &settings_;
    Actions actions_{};
    std::unique_ptr<MessageBoxNotifier> linkNotifier_;
    std::unique_ptr<MessageBoxNotifier> commandNotifier_;
    // The spot windows the session tells of new spots; it outlives the session.
    std::unique_ptr<SpotViews> spotViews_;
    // Declared after the notifiers and destroyed before the children (members go before the
    // QObject base deletes them): the session's links may still write to the terminal as they
    // close.
    std::unique_ptr<Session> session_;
    DxListWindow *dxList_ = nullptr;
    BandMapWindow *bandMap_ = nullptr;
    TerminalWindow *terminal_ = nullptr;
    QPointer<HelpWindow> help_;
    // The custom colours of the Options page's colour buttons, kept for the whole run.
    std::unique_ptr<ColourTables> colourTables_;
    QPointer<NeedWindow> need_;
    FontSelection *fonts_;
    WindowPlacement *placement_;
    QMdiSubWindow *terminalChild_ = nullptr;
    QMdiSubWindow *dxListChild_ = nullptr;
    QMdiSubWindow *bandMapChild_ = nullptr;
    // The spot a click on the band map named, while the rig is tuned to it.
    quint64 mapSerial_ = 0;
    QByteArray mapCall_;
    // The last tiling and where it put the children, while they are still there.
    std::optional<Qt::Orientation> tiled_;
    QHash<QMdiSubWindow *, QRect> tiledPlaces_;
    bool shutDown_ = false;
    bool sessionStarted_ = false;
};
