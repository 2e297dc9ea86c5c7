#pragma once
// Recording fakes of the core's ports and a clock the test moves by hand.
#include "ports.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <functional>
#include <utility>
#include <vector>

struct FakeClock : Clock {
    qint64 t = 1'800'000'000; // a time past 2038 catches 32-bit time fields
    qint64 ms = 0;            // milliseconds past t
    qint64 now() const override { return t; }
    qint64 milliseconds() const override { return t * 1000 + ms; }
};

struct RecordingStatusBar : StatusBar {
    QByteArrayList texts;
    QList<int> indicators;
    void setStatusText(const QByteArray &text) override { texts << text; }
    void setLinkIndicator(int image) override { indicators << image; }
    QByteArray last() const { return texts.isEmpty() ? QByteArray() : texts.last(); }
};

struct Sent {
    QByteArray destination;
    QByteArray text;
    char kind;
    bool operator==(const Sent &) const = default;
};

struct RecordingLink : Link {
    int connects = 0;
    QByteArrayList disconnects;
    QList<Sent> sent;
    void connectRequest() override { ++connects; }
    void disconnectRequest(const QByteArray &station) override { disconnects << station; }
    void send(const QByteArray &destination, const QByteArray &text, char kind) override
    {
        sent << Sent{destination, text, kind};
    }
};

struct RecordingSpots : SpotSink {
    QByteArrayList lines;  // the "DX de" lines
    QByteArrayList others; // every other line, for the SH/DX listing
    void decodeSpotLine(QByteArrayView line) override { lines << line.toByteArray(); }
    void decodeListingLine(QByteArrayView line) override { others << line.toByteArray(); }
};

struct RecordingTerminal : Terminal {
    QByteArrayList chunks;
    QByteArrayList echoes; // lines sent for the operator, shown as typed
    int connectionsStarted = 0;
    int linesEnded = 0;
    void appendText(QByteArrayView bytes) override { chunks << bytes.toByteArray(); }
    void echo(QByteArrayView line) override { echoes << line.toByteArray(); }
    void connectionStarted() override { ++connectionsStarted; }
    void endOpenLine() override { ++linesEnded; }
    QByteArray all() const { return chunks.join(); }
};

struct RecordingNotifier : Notifier {
    QByteArrayList messages;
    QList<Icon> icons; // one per message, None for plain messages
    void message(const QByteArray &text) override
    {
        messages << text;
        icons << Icon::None;
    }
    void alert(const QByteArray &text, Icon icon) override
    {
        messages << text;
        icons << icon;
    }
};

// A script that opens the named file for real (a missing one is no script), waits as often as
// told, records the blocks it is shown, and fails on a block holding its failure text.
struct FakeScript : ScriptPort {
    QFile file;
    int waitsLeft = 0;
    int runs = 0;
    QByteArrayList blocks;
    QByteArray proceedOn = "go";
    QByteArray failOn; // empty: never fails
    bool open(const QByteArray &path) override
    {
        file.close();
        file.setFileName(QString::fromLocal8Bit(path));
        return QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly);
    }
    void close() override { file.close(); }
    bool isOpen() const override { return file.isOpen(); }
    Run runScriptLines() override
    {
        ++runs;
        if (waitsLeft > 0) {
            --waitsLeft;
            return Run::Waiting;
        }
        return Run::Ended;
    }
    Match matchScriptWait(QByteArrayView block) override
    {
        blocks << block.toByteArray();
        if (!failOn.isEmpty() && block.contains(failOn))
            return Match::Failed;
        return block.contains(proceedOn) ? Match::Satisfied : Match::StillWaiting;
    }
};

struct RecordingSpeaker : Speaker {
    QList<QByteArrayList> played;
    void play(const QByteArrayList &files) override { played << files; }
};

struct Announcement {
    int port;
    QByteArrayList digipeaters;
    QByteArray text;
    bool operator==(const Announcement &) const = default;
};

struct RecordingAnnouncer : SpotAnnouncer {
    QList<Announcement> sent;
    void announce(int port, const QByteArrayList &digipeaters, const QByteArray &text) override
    {
        sent << Announcement{port, digipeaters, text};
    }
};

struct CountingView : SpotView {
    int added = 0;
    int placesChanges = 0;
    void spotAdded() override { ++added; }
    void placesChanged() override { ++placesChanges; }
};

struct RecordingDeviceStatus : DeviceStatus {
    QByteArrayList lines;
    void setDeviceStatus(const QByteArray &text) override { lines << text; }
    QByteArray last() const { return lines.isEmpty() ? QByteArray() : lines.last(); }
};

struct FixedRadioPorts : RadioPorts {
    int count = 0;
    int radioPortCount() const override { return count; }
};

// Keeps the steps posted to the event loop until the test runs them.
struct QueuedSteps : StepRunner {
    std::vector<std::function<void()>> waiting;
    void post(std::function<void()> step) override { waiting.push_back(std::move(step)); }
    // Runs the steps posted so far (not those they post); returns how many ran.
    int runOnce()
    {
        auto steps = std::exchange(waiting, {});
        for (const auto &step : steps)
            step();
        return int(steps.size());
    }
};
