// How fast received spot lines travel route -> decodeSpotLine -> addSpot with the store full, and
// what one accepted spot costs the DX list's model and sort with 499 rows. Prints one line per
// measurement; run it on an otherwise quiet machine.
#include "connectioncontroller.h"
#include "dxlistwindow.h"
#include "inifile.h"
#include "spotdecoder.h"
#include "spotstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

struct StepClock : Clock {
    qint64 t = 1'800'000'000;
    qint64 now() const override { return t; }
};

struct NoLink : Link {
    void connectRequest() override {}
    void disconnectRequest(const QByteArray &) override {}
    void send(const QByteArray &, const QByteArray &, char) override {}
};

struct StoreList : SpotList {
    std::unique_ptr<SpotStore> store = std::make_unique<SpotStore>();
    long accepted = 0;
    bool addSpot(const SpotRecord &spot) override
    {
        const bool isNew = store->add(spot);
        accepted += isNew;
        return isNew;
    }
};

struct CountingSpeaker : Speaker {
    long spots = 0;
    void play(const QByteArrayList &) override { ++spots; }
};

// Spot lines as nodes and skimmers send them: calls of every length, spotters with SSIDs, a tenth
// of the lines repeated (a node echoing a spot), two BELs and CR LF at the end.
QByteArrayList sampleLines(int count)
{
    static const char *spotters[] = {"G0AAA",     "W3LPL-2", "DL1ABC-#",
                                     "EA8/DL1AB", "K1TTT",   "JA1XYZ"};
    static const char *comments[] = {"CW 12 dB 25 WPM CQ", "up 5", "FT8 -12dB from JO31",
                                     "QSX 14195",          "",     "tnx QSO 73"};
    QByteArrayList lines;
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < count; ++i) {
        const QByteArray call = "X" + QByteArray::number(next() % 10) + "A" +
                                QByteArray::number(next() % 1000, 36).toUpper();
        const QByteArray freq =
            QByteArray::number(1800 + next() % 28000) + '.' + QByteArray::number(next() % 10);
        const int minute = i / 40 % 1440;
        QByteArray line = "DX de " + QByteArray(spotters[next() % 6]) + ':';
        line += QByteArray(qMax<qsizetype>(1, 24 - line.size() - freq.size()), ' ') + freq + "  ";
        line += call.leftJustified(13, ' ') +
                QByteArray(comments[next() % 6]).leftJustified(31, ' ') +
                QByteArray::number(minute / 60).rightJustified(2, '0') +
                QByteArray::number(minute % 60).rightJustified(2, '0') + "Z\a\a\r\n";
        lines << line;
        if (next() % 10 == 0)
            lines << line;
    }
    return lines;
}

// The received text as a TCP link hands it over: blocks of at most 255 bytes.
QList<QByteArray> blocksOf(const QByteArrayList &lines)
{
    const QByteArray all = lines.join();
    QList<QByteArray> blocks;
    for (qsizetype at = 0; at < all.size(); at += 255)
        blocks << all.mid(at, 255);
    return blocks;
}

// A settings file of about the given size: hand-kept notes in a section of their own, then the
// keys the spot pipeline reads (SPEECH is absent, so it is looked for through the whole file).
void writeSettings(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("[NOTES]\r\n");
    for (qint64 written = 0, i = 0; written < bytes; ++i)
        written += file.write("NOTE" + QByteArray::number(i) +
                              "=worked XX1XX on 14025.0 CW, QSL via bureau\r\n");
    file.write("[CLUSTER]\r\nREDIRECT=0\r\n");
}

void spotPipeline(const char *label, qint64 settingsBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DORIVIDE.INI"));
    writeSettings(path, settingsBytes);
    IniFile settings(path);
    StepClock clock;
    NoLink link;
    StoreList list;
    CountingSpeaker speaker;
    SpotDecoder decoder({&clock, &settings, &list, &speaker, nullptr, nullptr});
    decoder.setUp();
    ConnectionController ctl({&clock, nullptr, &link, &decoder, nullptr, &settings});
    ctl.setUp(true);
    clock.t += 31;
    ctl.tick();
    ctl.tick();
    ctl.route("connected", conn::LinkUp);
    ctl.tick();
    if (!ctl.isConnected()) {
        std::printf("spot_pipeline: could not bring the connection online\n");
        return;
    }

    const QByteArrayList lines = sampleLines(20000);
    const QList<QByteArray> blocks = blocksOf(lines);
    // Fill the store first, so every measured spot is tested against 499 others.
    for (int i = 0; i < 600 && i < blocks.size(); ++i)
        ctl.route(blocks[i], conn::Data);

    long fed = 0;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < 5; ++round) {
        clock.t += 86400; // the same lines on another day are new spots again
        for (const QByteArray &block : blocks)
            ctl.route(block, conn::Data);
        fed += lines.size();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("spot_pipeline(%s): %.0f lines/s (%ld lines, %ld accepted, store %d)\n", label,
                double(fed) / seconds, fed, list.accepted, list.store->count());

    const int reads = 2000;
    QElapsedTimer readTimer;
    readTimer.start();
    int sum = 0;
    for (int i = 0; i < reads; ++i)
        sum += settings.read(keys::Speech);
    std::printf("settings_read(%s): %.2f us per read of an absent key (%d)\n", label,
                double(readTimer.nsecsElapsed()) / 1e3 / reads, sum / reads);
}

SpotRecord benchSpot(int i)
{
    SpotRecord s;
    setField(s.dxCall, "X" + QByteArray::number(i * 7919 % 100000, 36).toUpper());
    setField(s.frequency, QByteArray::number(1800 + i * 37 % 28000) + ".0");
    setField(s.spotter, "G0AAA");
    setField(s.comment, "CW 12 dB 25 WPM CQ");
    s.time = SpotTime{2026, 12, 0, 6, quint16(i / 60 % 24), quint16(i % 60), 0, 0};
    return s;
}

void modelCost()
{
    for (const int column : {0, 3}) {
        SpotStore store;
        DxListWindow list(store);
        list.resize(680, 300);
        list.show();
        int i = 0;
        for (; i < SpotStore::Capacity; ++i)
            store.add(benchSpot(i));
        list.sortByColumn(column);
        QCoreApplication::processEvents();
        const int spots = 2000;
        QElapsedTimer timer;
        timer.start();
        for (int n = 0; n < spots; ++n, ++i) {
            store.add(benchSpot(i));
            list.spotAdded();
            list.rebuildRows();
        }
        const double us = double(timer.nsecsElapsed()) / 1e3 / spots;
        std::printf("dxlist_accept_rebuild_sort(column %d, %d rows): %.1f us per spot\n", column,
                    list.model().rowCount(), us);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    spotPipeline("settings 1 KB", 1024);
    spotPipeline("settings 10 MB", 10 * 1024 * 1024);
    modelCost();
    return 0;
}
