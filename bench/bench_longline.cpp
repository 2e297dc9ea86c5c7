// What one endless line costs: a node sends 50 MB without a line end, then a line end and a spot.
// The bytes go the way a socket read sends them (TcpLink::received in chunks of 255 bytes, the
// event loop turning after every 64 KB, as after each read of the socket's buffer) into the
// terminal's text pane and the router of a connection that is online. Prints the CPU time, the
// peak resident memory and what the pane and the router made of it; run it on a quiet machine.
#include "connectioncontroller.h"
#include "inifile.h"
#include "tcplink.h"
#include "textpane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBlock>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

// The real passing of time, from a moment the bench may move forward (to the first attempt).
struct WallClock : Clock {
    QElapsedTimer started;
    qint64 skipped = 0; // seconds
    WallClock() { started.start(); }
    qint64 now() const override { return milliseconds() / 1000; }
    qint64 milliseconds() const override
    {
        return (1'800'000'000 + skipped) * 1000 + started.elapsed();
    }
};

struct Quiet : StatusBar, Link, Notifier {
    void setStatusText(const QByteArray &) override {}
    void setLinkIndicator(int) override {}
    void connectRequest() override {}
    void disconnectRequest(const QByteArray &) override {}
    void send(const QByteArray &, const QByteArray &, char) override {}
    void message(const QByteArray &) override {}
};

struct CountingSpots : SpotSink {
    long lines = 0;
    qsizetype longest = 0;
    void decodeSpotLine(QByteArrayView line) override
    {
        ++lines;
        longest = qMax(longest, line.size());
    }
    // The other lines, the long one among them, as possible lines of an SH/DX answer.
    long others = 0;
    qsizetype longestOther = 0;
    void decodeListingLine(QByteArrayView line) override
    {
        ++others;
        longestOther = qMax(longestOther, line.size());
    }
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 50;

    QTemporaryDir dir;
    IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
    WallClock clock;
    Quiet quiet;
    CountingSpots spots;
    TextPane pane(500, {Qt::blue, Qt::black, Qt::red}, QStringLiteral("XQ7VUX"));
    pane.resize(800, 400);
    pane.show();
    ConnectionController controller(
        {&clock, &quiet, &quiet, &spots, nullptr, &settings, &pane, nullptr});
    controller.setUp(true);
    // Straight to online: the first attempt, the link up, no script.
    clock.skipped = conn::FirstAttemptDelay + 1;
    controller.tick();
    controller.tick();
    controller.linkUp();
    controller.tick();
    if (controller.connSubState() != conn::Online) {
        std::fprintf(stderr, "the connection did not come online\n");
        return 1;
    }
    TcpLink link({&controller, &pane, &quiet, &settings});
    app.processEvents();

    const QByteArray chunk = "DX de " + QByteArray(249, 'x');
    const QByteArray fill(TcpLink::ChunkSize, 'y');
    const qint64 total = megabytes * 1024 * 1024;
    const long rssBefore = peakRssKb();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    qint64 sent = 0;
    link.received(chunk);
    sent += chunk.size();
    while (sent < total) {
        link.received(fill);
        sent += fill.size();
        if (sent % (64 * 1024) < fill.size())
            app.processEvents(); // one read of the socket's buffer has ended
    }
    link.received("\r\nDX de G0AAA:     14025.0  XX1XX        test                           "
                  "1250Z\a\a\r\n");
    pane.flush();
    app.processEvents();
    const double cpu = cpuSeconds() - cpuBefore;
    const qint64 ms = wall.elapsed();

    const QTextDocument *document = pane.document();
    int longestShown = 0;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        longestShown = qMax(longestShown, b.length() - 1);
    std::printf("endless line of %lld MB in %lld reads of %lld bytes\n",
                static_cast<long long>(megabytes), static_cast<long long>(sent / fill.size()),
                static_cast<long long>(TcpLink::ChunkSize));
    std::printf("  CPU %.2f s, wall %.2f s, %.0f MB/s\n", cpu, ms / 1000.0,
                double(sent) / (1024.0 * 1024.0) / qMax(cpu, 1e-6));
    std::printf("  peak RSS %ld MB (%ld MB before the line)\n", peakRssKb() / 1024,
                rssBefore / 1024);
    std::printf("  pane: %d lines, longest shown %d characters\n", document->blockCount(),
                longestShown);
    std::printf("  router: %ld spot lines, the longest %lld bytes; %ld other lines, the longest "
                "%lld bytes\n",
                spots.lines, static_cast<long long>(spots.longest), spots.others,
                static_cast<long long>(spots.longestOther));
    return 0;
}
