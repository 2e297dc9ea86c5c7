#pragma once
// The narrow ports through which the core reaches the world, and through which the rest of the
// program reaches the core. The Session wires them; tests implement them with recording fakes and
// a fake clock.
//
//   the world, as the core sees it:
//     Clock          now, in seconds              the platform's SystemClock; tests' FakeClock
//     StatusBar      status text, link indicator  the desk (the frame's status bar)
//     Terminal       received text and notices    the terminal's text pane
//     Link           connect, disconnect, send    TcpLink or PacketEngineLink
//     SpotSink       spot and SH/DX lines         the SpotDecoder
//     ScriptPort     the connect script           the ScriptInterpreter
//     StepRunner     long work in steps           the Session (the event loop)
//     TickTask       work on every tick           the Beacon and the KeepAlive
//     Notifier       message boxes                the desk's MessageBoxNotifiers
//     SpotList       the spot store               the Session (store, then the spot view)
//     SpotView       the DX list window           the DxListWindow
//     DeviceStatus   rig and rotator status       the desk
//     Speaker        sound files in order         SoundEffectSpeaker
//     SpotAnnouncer  re-announce a spot on radio  the SpotReannouncer
//     RadioPorts     the engine's radio ports     the Session
//   the core, as the rest sees it (the ConnectionController implements both):
//     LinkEvents         what a link reports      called by TcpLink and PacketEngineLink
//     ClusterConnection  send, line end, state    used by the commands, beacon, keep-alive, script
#include "codes.h"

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
    // Now in milliseconds, for pauses shorter than a second (the node's prompt, then a spot).
    virtual qint64 milliseconds() const { return now() * 1000; }
};

// The two fields of the status bar.
class StatusBar
{
public:
    virtual ~StatusBar() = default;
    virtual void setStatusText(const QByteArray &text) = 0;
    // Image 0 while the link is up, image 1 while it is down. Set by the ConnectionController
    // alone.
    virtual void setLinkIndicator(int image) = 0;
};

// The link that carries the cluster connection: TCP, or the packet engine over radio.
// Outcomes come back later through LinkEvents.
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
    // The link reported itself unusable (LinkEvents::linkUnusable) and the next attempt is due: it
    // tries to become usable again (the packet engine: its conversations set up anew, without the
    // boxes the operator has seen), and says how that went through linkUsableAgain() or
    // linkUnusable(). A link that never becomes unusable has nothing to do.
    virtual void reopen() {}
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
    // A line the program sent for the operator (the login answer, the start-up commands, a
    // dialog's command), shown as a typed line is; without a way of its own, as a notice.
    virtual void echo(QByteArrayView line) { appendNotice(line); }
};

// Receives every finished line while the connection is online: the lines that begin "DX de" as
// spots, the others as possible lines of the node's answer to SH/DX.
class SpotSink
{
public:
    virtual ~SpotSink() = default;
    virtual void decodeSpotLine(QByteArrayView line) = 0;
    virtual void decodeListingLine(QByteArrayView line) = 0;
};

// The connect-script interpreter: owns the one open script file and what the script waits for.
// The controller only opens, steps and closes it.
class ScriptPort
{
public:
    enum class Run { Waiting, Ended, More };
    enum class Match { Satisfied, Failed, StillWaiting };
    virtual ~ScriptPort() = default;
    // Opens the named file by the rules for script files (what is no plain file, or too large, is
    // refused and the operator told); false: there is no script to run.
    virtual bool open(const QByteArray &path) = 0;
    // Lets go of the file; nothing is waited for any more.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Runs lines until one waits or the file ends, or until a step's share of lines ran (More:
    // call again for the rest).
    virtual Run runScriptLines() = 0;
    // Tests one received block against the current wait: satisfied (the next lines may run),
    // failed (a DISCCONTINUE failure text: the attempt is over) or still waiting.
    virtual Match matchScriptWait(QByteArrayView block) = 0;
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

// Where a spot came from: a "DX de" line the node announced, or a line of its answer to SH/DX (an
// older spot, told again: neither spoken, re-announced nor counted as a new arrival).
enum class SpotSource { Announced, Listed };

// The spot store: keeps a spot unless it repeats one, and says whether it was new.
class SpotList
{
public:
    virtual ~SpotList() = default;
    virtual bool addSpot(const SpotRecord &spot, SpotSource source) = 0;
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

// What a link tells the connection about itself; a link knows nothing else of the connection.
// The ConnectionController implements it.
class LinkEvents
{
public:
    virtual ~LinkEvents() = default;
    // The link's connection to the node is up. Heard only while an attempt waits for it.
    virtual void linkUp() = 0;
    // The node closed the connection that was up.
    virtual void linkDown() = 0;
    // The attempt could not be made, or did not succeed. The reason, when there is one, is the
    // status text shown until the next attempt (empty: the usual failure text). Heard only while
    // an attempt waits for its outcome.
    virtual void attemptFailed(const QByteArray &reason) = 0;
    // Everything the node sent, in the blocks it came in, already shown in the terminal.
    virtual void route(QByteArrayView received) = 0;
    // A link-status text of the packet engine: our link up or down, or a station that connected to
    // us.
    virtual void classifyLinkStatus(QByteArrayView text) = 0;
    // The link cannot carry the connection (the packet engine could not be set up, or went away):
    // a connection still up goes down, the reason stays on the status bar, and instead of an
    // attempt the link is asked to reopen when the next one is due.
    virtual void linkUnusable(const QByteArray &reason) = 0;
    // The link can carry the connection again (the packet engine is back): the attempt that was
    // due starts at the next tick.
    virtual void linkUsableAgain() = 0;
};

// The cluster connection as the parts that talk to the cluster see it: the operator's commands,
// the beacon, the keep-alive and the connect script. The ConnectionController implements it.
class ClusterConnection
{
public:
    // A secret text (a password answer) is not written to the trace.
    enum class Tracing { Shown, Secret };
    virtual ~ClusterConnection() = default;
    // Every text towards the cluster goes through here (destination empty: the cluster itself).
    virtual void sendToCluster(const QByteArray &destination, const QByteArray &text, char kind,
                               Tracing tracing) = 0;
    // The line end of the active link: "\n" over TCP, "\r" over the packet engine.
    virtual const QByteArray &lineEnd() const = 0;
    virtual int connState() const = 0;
    virtual int connSubState() const = 0;
    virtual void setStatusText(const QByteArray &text) = 0;
    bool isConnected() const { return connState() != conn::Idle && connSubState() == conn::Online; }
};
