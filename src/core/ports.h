#pragma once
// The narrow ports through which the core reaches the world: the clock, the status bar, the
// active link, the terminal, the spot decoder and the script interpreter. The Session wires them:
// the windows implement the status bar, terminal and spot view, the platform layer the clock,
// links and speaker; tests implement them with recording fakes and a fake clock.
#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

#include <functional>

// Now, in whole seconds since 1970-01-01 UTC (64-bit, so no year-2038 overflow).
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 now() const = 0;
};

// The two fields of the status bar.
class StatusBar
{
public:
    virtual ~StatusBar() = default;
    virtual void setStatusText(const QByteArray &text) = 0;
    // Image 0 while the link is up, image 1 while it is down.
    virtual void setLinkIndicator(int image) = 0;
};

// The link that carries the cluster connection: TCP, or the packet engine over radio.
// Outcomes come back later through ConnectionController::route.
class Link
{
public:
    virtual ~Link() = default;
    virtual void connectRequest() = 0;
    // TCP shuts the socket down; the packet engine is asked to disconnect from the station
    // (empty: the cluster).
    virtual void disconnectRequest(const QByteArray &station) = 0;
    // One text towards the cluster (TCP: the bare bytes; radio: a record of the given kind to the
    // destination, empty meaning the cluster).
    virtual void send(const QByteArray &destination, const QByteArray &text, char kind) = 0;
};

// The terminal's text pane: every block the links receive, and their notices, as they came.
class Terminal
{
public:
    virtual ~Terminal() = default;
    virtual void appendText(QByteArrayView bytes) = 0;
    // The link's connection to the node has just come up, before any of its text: the code page
    // of the node's text is decided afresh for each connection.
    virtual void connectionStarted() = 0;
    // Text went to the cluster: a line the node left open (its prompt) ends here, as a terminal's
    // cursor moves on when Enter is pressed. Nothing happens on a fresh line.
    virtual void endOpenLine() = 0;
    // A notice of the program's own (a refused file, a failed attempt), on a line of its own.
    void appendNotice(QByteArrayView text)
    {
        appendText(QByteArray("\r\n") + text.toByteArray() + "\r\n");
    }
};

// Receives every finished line that begins "DX de" while the connection is online.
class SpotSink
{
public:
    virtual ~SpotSink() = default;
    virtual void decodeSpotLine(QByteArrayView line) = 0;
};

// The connect-script interpreter, working on the controller's open script file.
class ScriptPort
{
public:
    enum class Run { Waiting, Ended, More };
    virtual ~ScriptPort() = default;
    // Runs lines until one waits or the file ends, or until a step's share of lines ran (More:
    // call again for the rest).
    virtual Run runScriptLines() = 0;
    // Tests one received block against the current wait.
    virtual void matchScriptWait(QByteArrayView block) = 0;
};

// Runs the next step of long work once the event loop has turned, so the window never waits for
// the whole of it.
class StepRunner
{
public:
    virtual ~StepRunner() = default;
    virtual void post(std::function<void()> step) = 0;
};

// Runs on every tick before the state machine (beacon, keep-alive).
class TickTask
{
public:
    virtual ~TickTask() = default;
    virtual void onTick(qint64 now) = 0;
};

// Message boxes: the desk shows them, tests record them.
class Notifier
{
public:
    enum class Icon { None, Stop, Information };
    virtual ~Notifier() = default;
    virtual void message(const QByteArray &text) = 0;
    // A box with an icon (the packet-engine link's); without an override it shows as message().
    virtual void alert(const QByteArray &text, Icon) { message(text); }
};

struct SpotRecord;

// The spot store: keeps a spot unless it repeats one, and says whether it was new.
class SpotList
{
public:
    virtual ~SpotList() = default;
    virtual bool addSpot(const SpotRecord &spot) = 0;
};

// The window that shows the spot store (the DX list): told after the store took a new spot, and
// when the places of the stored spots changed (a new log, locator or country file).
class SpotView
{
public:
    virtual ~SpotView() = default;
    virtual void spotAdded() = 0;
    virtual void placesChanged() = 0;
};

// The status-bar field of the rig and rotator: the outcome of their last command.
class DeviceStatus
{
public:
    virtual ~DeviceStatus() = default;
    virtual void setDeviceStatus(const QByteArray &text) = 0;
};

// Plays sound files in order, one after another; returns at once.
class Speaker
{
public:
    virtual ~Speaker() = default;
    virtual void play(const QByteArrayList &files) = 0;
};

// Sends one spot re-announcement as an unproto frame to "DX" on one radio port, directly or via
// the given digipeaters.
class SpotAnnouncer
{
public:
    virtual ~SpotAnnouncer() = default;
    virtual void announce(int radioPort, const QByteArrayList &digipeaters,
                          const QByteArray &text) = 0;
};

// How many radio ports the packet engine reported (0 when it did not answer).
class RadioPorts
{
public:
    virtual ~RadioPorts() = default;
    virtual int radioPortCount() const = 0;
};
