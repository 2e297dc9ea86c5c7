// How fast received spot lines travel route -> decodeSpotLine -> addSpot (with the country lookup,
// bearing and need of every new spot) with the store full, what one lookup and one settings read
// cost, what placing and speaking a new spot cost, how long a large ADIF log takes to load, and
// what one new spot costs the DX list (its rows, their order and the view) with 499 rows, sorted by
// each column in turn. Prints one line per measurement; run it on an otherwise quiet machine.
// "bench_spots pipeline" stops before the log and the DX list.
#include "adiflog.h"
#include "connectioncontroller.h"
#include "countrycache.h"
#include "countrytable.h"
#include "dxlistwindow.h"
#include "filtersettings.h"
#include "homestation.h"
#include "inifile.h"
#include "logloader.h"
#include "session.h"
#include "soundeffectspeaker.h"
#include "spotdecoder.h"
#include "spotline.h"
#include "spotplace.h"
#include "spotspeech.h"
#include "spotstore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <memory>

namespace {

// The country file the program reads by default.
const char *const CountryFile = keys::CountryFile.defaultValue;

struct StepClock : Clock {
    qint64 t = 1'800'000'000;
    qint64 now() const override { return t; }
};

struct CountingView : SpotView {
    long added = 0;
    void spotAdded() override { ++added; }
    void placesChanged() override {}
};

struct CountingSpeaker : Speaker {
    long spots = 0;
    void play(const QByteArrayList &) override { ++spots; }
};

struct Quiet : StatusBar, Terminal, Notifier, DeviceStatus {
    void setStatusText(const QByteArray &) override {}
    void setLinkIndicator(int) override {}
    void appendText(QByteArrayView) override {}
    void connectionStarted() override {}
    void endOpenLine() override {}
    void message(const QByteArray &) override {}
    void setDeviceStatus(const QByteArray &) override {}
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
    // Prefixes of many countries, so the country lookup does its usual work (a few calls of no
    // country make it try every prefix length).
    static const char *prefixes[] = {"JA", "VK", "ZL", "PY", "LU",  "ZS", "VU", "9M6", "KH6", "VP8",
                                     "TF", "OX", "DL", "G",  "F",   "I",  "EA", "W",   "K",   "VE",
                                     "UA", "R",  "SV", "OH", "EA8", "CT", "XE", "BY",  "HL",  "XX"};
    for (int i = 0; i < count; ++i) {
        const QByteArray call = QByteArray(prefixes[next() % std::size(prefixes)]) +
                                QByteArray::number(next() % 10) + "A" +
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

struct NoLink : Link {
    void connectRequest() override {}
    void disconnectRequest(const QByteArray &) override {}
    void send(const QByteArray &, const QByteArray &, char) override {}
};

struct StoreList : SpotList {
    std::unique_ptr<SpotStore> store = std::make_unique<SpotStore>();
    long accepted = 0;
    bool addSpot(const SpotRecord &spot, SpotSource source) override
    {
        const bool isNew = source == SpotSource::Listed ? store->addListed(spot) : store->add(spot);
        accepted += isNew;
        return isNew;
    }
};

// Brings the controller online by hand, fills the store (so every measured spot is tested against
// 499 others) and routes the sample lines in rounds, each on another day so they are new spots
// again. Lines per second of the best round, or 0 when it could not go online.
constexpr int Rounds = 10;
double linesPerSecond(ConnectionController &ctl, StepClock &clock, long &fed)
{
    clock.t += 31;
    ctl.tick();
    ctl.tick();
    ctl.linkUp();
    ctl.tick();
    if (!ctl.isConnected())
        return 0;
    const QByteArrayList lines = sampleLines(20000);
    const QList<QByteArray> blocks = blocksOf(lines);
    for (int i = 0; i < 600 && i < blocks.size(); ++i)
        ctl.route(blocks[i]);
    // The best of the rounds: on a shared machine a round that was not interrupted shows what
    // the code costs.
    fed = 0;
    qint64 best = 0;
    for (int round = 0; round < Rounds; ++round) {
        clock.t += 86400;
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray &block : blocks)
            ctl.route(block);
        const qint64 ns = timer.nsecsElapsed();
        best = best == 0 ? ns : qMin(best, ns);
        fed += lines.size();
    }
    return double(lines.size()) / (double(best) / 1e9);
}

// The settings of both pipelines: TCP mode towards a port nobody answers, a locator, the country
// file, no rig or rotator. (The decoder reads a key per spot: both read the same file.)
void writeSettings(IniFile &settings, const QByteArray &countryFile)
{
    settings.write(keys::TcpIp, "1");
    settings.write(keys::TcpPort, "1");
    settings.write(keys::CountryFile, countryFile);
    settings.write(keys::Locator, "JO01");
    settings.write(keys::RigModel, "0");
    settings.write(keys::RotModel, "0");
}

// Hand-kept notes of about the given size in a section of their own, ahead of the keys the
// pipeline reads (SPEECH is absent, so a read of it looks through the whole file).
void writeNotes(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("[NOTES]\r\n");
    for (qint64 written = 0, i = 0; written < bytes; ++i)
        written += file.write("NOTE" + QByteArray::number(i) +
                              "=worked XX1XX on 14025.0 CW, QSL via bureau\r\n");
}

// The decoder feeding a bare store: what the pipeline costs without the station, with a settings
// file of the given size besides its keys, and what a read of that file costs.
void storeOnlyPipeline(const char *name, qint64 notesBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DORIVIDE.INI"));
    writeNotes(path, notesBytes);
    IniFile settings(path);
    writeSettings(settings, CountryFile);
    StepClock clock;
    NoLink link;
    StoreList list;
    CountingSpeaker speaker;
    SpotDecoder decoder({&clock, &settings, &list, &speaker, nullptr, nullptr, {}});
    decoder.setUp();
    ConnectionController ctl({&clock, nullptr, &link, &decoder, nullptr, &settings});
    ctl.setUp(true);
    long fed = 0;
    const double rate = linesPerSecond(ctl, clock, fed);
    std::printf("%s: %.0f lines/s (best of %d rounds; %ld lines timed, %ld new spots in all, "
                "warm-up included)\n",
                name, rate, Rounds, fed, list.accepted);

    const int reads = 2000;
    QElapsedTimer readTimer;
    readTimer.start();
    int sum = 0;
    for (int i = 0; i < reads; ++i)
        sum += settings.read(keys::Speech);
    std::printf("%s: %.2f us per settings read of an absent key (%d)\n", name,
                double(readTimer.nsecsElapsed()) / 1e3 / reads, sum / reads);
}

// A whole session in TCP mode (the socket never connects: nothing runs the event loop) with a
// locator and the country file, so every new spot is placed: two lookups, bearing, band, mode.
void sessionPipeline(const char *name, const QByteArray &countryFile, bool filtered = false)
{
    QTemporaryDir dir;
    IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
    writeSettings(settings, countryFile);
    if (filtered) {
        // The operator's filter, and speech of the shown spots only: every spot line is placed
        // and judged once more before it is spoken or re-announced.
        settings.write(keys::FilterBands, "40m,20m,15m");
        settings.write(keys::FilterModes, "CW,FT8");
        settings.write(keys::FilterDxContinents, "EU,NA,AS");
        settings.write(keys::FilterCalls, "*");
        settings.write(keys::FilterSpeakShown, "1");
    }
    StepClock clock;
    Quiet quiet;
    CountingView view;
    CountingSpeaker speaker;
    Session session(settings, &clock);
    Session::Ports ports{&quiet, &quiet, &view, &quiet, &quiet, &speaker};
    ports.deviceStatus = &quiet;
    session.setUp(ports);
    // The country file is read on a worker: the spots are placed with it only once it is in.
    QElapsedTimer loading;
    loading.start();
    while (session.homeStation().countriesLoading() && loading.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    long fed = 0;
    const double rate = linesPerSecond(session.controller(), clock, fed);
    const SpotStore &store = session.spotStore();
    int placed = 0;
    for (int slot = 0; slot < store.count(); ++slot)
        placed += store.place(slot).country != nullptr;
    std::printf(
        "%s: %.0f lines/s (best of %d rounds; %ld lines timed, %ld new spots in all, warm-up "
        "included, %d of the %d stored "
        "with a country)\n",
        name, rate, Rounds, fed, view.added, placed, store.count());
    session.shutDown();
}

// Calls as spots bring them: plain, portable, with SSIDs, unknown.
QByteArrayList sampleCalls()
{
    static const char *calls[] = {"W1AW",   "DL6FBL",      "EA8/DL6FBL", "W3LPL-2",  "JA1BRK",
                                  "VK2IO",  "UA9BA/1",     "KH6/W1AW/P", "G3SXW/P",  "XX1XX",
                                  "9M6XRO", "VP2V/W1AW/M", "ZL2IFB",     "K6XX/7",   "IT9ABC",
                                  "3Y0J",   "OH0X",        "W1AW/MM",    "DL1ABC-#", "PY2ZY"};
    QByteArrayList out;
    for (const char *c : calls)
        out << c;
    return out;
}

SpotRecord skimmedSpot(int i);

void lookupCost(const CountryTable &table)
{
    const QByteArrayList calls = sampleCalls();
    const int rounds = 50000;
    long found = 0;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r) {
        for (const QByteArray &call : calls)
            found += table.lookup(call).country != nullptr;
    }
    const double ns = double(timer.nsecsElapsed()) / (double(rounds) * calls.size());
    std::printf("country_lookup: %.0f ns per lookup (%ld of %lld found)\n", ns, found,
                qint64(rounds) * calls.size());

    // What a new spot costs the station: DX call and spotter looked up, band, mode, bearing and
    // need.
    const std::optional<LatLon> home = locator::centre("JO01");
    const std::vector<GreatCircle> paths = spotplace::pathsTo(table, *home);
    const WorkedIndex worked;
    timer.restart();
    for (int r = 0; r < rounds; ++r) {
        for (const QByteArray &call : calls) {
            SpotPlace place = spotplace::locate(table, call, "W3LPL-2", "14025.0", "CW 25 WPM");
            spotplace::aim(place, table, paths, home);
            spotplace::judge(place, &worked);
            found += place.bearing;
        }
    }
    std::printf("spot_place: %.0f ns per new spot (two lookups, band, mode, bearing, need)\n",
                double(timer.nsecsElapsed()) / (double(rounds) * calls.size()));

    // The same as the HomeStation places a spot, the lookups through its cache or not, over two
    // feeds: the sample lines (most DX calls new, six spotters) and a reverse-beacon-like feed
    // (120 stations heard by 25 skimmers).
    std::vector<std::pair<QByteArray, QByteArray>> sampleFeed;
    for (const QByteArray &line : sampleLines(20000)) {
        if (const auto spot = spotline::parse(line.left(line.indexOf('\a')), 1'800'000'000))
            sampleFeed.emplace_back(fieldText(spot->dxCall).toByteArray(),
                                    fieldText(spot->spotter).toByteArray());
    }
    std::vector<std::pair<QByteArray, QByteArray>> skimmerFeed;
    for (int i = 0; i < 20000; ++i) {
        const SpotRecord spot = skimmedSpot(i);
        skimmerFeed.emplace_back(fieldText(spot.dxCall).toByteArray(),
                                 fieldText(spot.spotter).toByteArray());
    }
    const auto shared = std::make_shared<const CountryTable>(table);
    const std::size_t count = 10000;
    for (const auto *feed : {&sampleFeed, &skimmerFeed}) {
        for (const bool cached : {false, true}) {
            CountryCache cache;
            qint64 ns = 0;
            // The first pass, over the spots that follow the measured ones, fills the cache.
            for (int pass = 0; pass < 2; ++pass) {
                timer.restart();
                for (std::size_t i = 0; i < count; ++i) {
                    const auto &[dx, spotter] = (*feed)[pass == 0 ? count + i : i];
                    SpotPlace place =
                        cached ? spotplace::locate(cache.lookup(shared, dx),
                                                   cache.lookup(shared, spotter), "14025.0",
                                                   "CW 25 WPM")
                               : spotplace::locate(*shared, dx, spotter, "14025.0", "CW 25 WPM");
                    spotplace::aim(place, *shared, paths, home);
                    spotplace::judge(place, &worked);
                    found += place.bearing;
                }
                ns = timer.nsecsElapsed();
            }
            std::printf("spot_place_%s_%s: %.0f ns per new spot (%zu spots)\n",
                        feed == &sampleFeed ? "sample_feed" : "skimmer_feed",
                        cached ? "cached" : "uncached", double(ns) / double(count), count);
        }
    }
}

// A PCM sound of the given length: 8 kHz, 8 bit, mono.
QByteArray wavFile(int ms)
{
    const auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const quint32 bytes = quint32(ms) * 8;
    const QByteArray fmt = QByteArray("\x01\x00\x01\x00", 4) + le32(8000) + le32(8000) +
                           QByteArray("\x01\x00\x08\x00", 4);
    return "RIFF" + le32(36 + bytes) + "WAVE" + "fmt " + le32(16) + fmt + "data" + le32(bytes) +
           QByteArray(qsizetype(bytes), '\x80');
}

// What speaking a new spot costs the window's thread under a flood: the files named for its DX
// call, handed to the speaker. In a folder without sound files (the usual case: every file is
// missing), and with the station's sound files in place while the first sound plays (every spot
// then waits, and the oldest waiting is dropped). The event loop does not turn: no sound ends.
void speechCost()
{
    QByteArrayList calls;
    for (const QByteArray &line : sampleLines(20000)) {
        if (const auto spot = spotline::parse(line.left(line.indexOf('\a')), 1'800'000'000))
            calls << fieldText(spot->dxCall).toByteArray();
    }
    const QString before = QDir::currentPath();
    for (const bool withFiles : {false, true}) {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        if (withFiles) {
            QByteArrayList names{"NEWDX.WAV", "stroke.wav"};
            for (char c : QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
                names << QByteArray(1, c) + ".wav";
            for (const QByteArray &name : names) {
                QFile file(QString::fromLatin1(name));
                if (file.open(QIODevice::WriteOnly))
                    file.write(wavFile(300));
            }
        }
        Quiet quiet;
        SoundEffectSpeaker speaker(&quiet);
        // Once round, so the lengths are looked up as they are in a running program.
        for (const QByteArray &call : calls)
            speaker.play(spotspeech::files(call));
        QElapsedTimer timer;
        timer.start();
        const int rounds = 5;
        for (int r = 0; r < rounds; ++r) {
            for (const QByteArray &call : calls)
                speaker.play(spotspeech::files(call));
        }
        std::printf("speech_%s: %.0f ns per new spot (%lld spots)\n",
                    withFiles ? "with_sound_files" : "without_sound_files",
                    double(timer.nsecsElapsed()) / (double(rounds) * double(calls.size())),
                    qint64(rounds) * calls.size());
    }
    QDir::setCurrent(before);
}

// A log of the given size as logging programs write it.
QByteArray sampleLog(int qsos)
{
    static const char *bands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m"};
    static const char *modes[] = {"CW", "SSB", "FT8", "RTTY"};
    const QByteArrayList calls = sampleCalls();
    QByteArray text = "Generated log\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>bench <EOH>\n";
    text.reserve(qsizetype(qsos) * 200);
    for (int i = 0; i < qsos; ++i) {
        const QByteArray call = calls[i % calls.size()];
        const QByteArray band = bands[i % 9];
        const QByteArray mode = modes[i % 4];
        const QByteArray date = QByteArray::number(20000101 + i % 28);
        text += "<CALL:" + QByteArray::number(call.size()) + '>' + call +
                " <BAND:" + QByteArray::number(band.size()) + '>' + band +
                " <MODE:" + QByteArray::number(mode.size()) + '>' + mode + " <QSO_DATE:8>" + date +
                " <TIME_ON:6>123456 <RST_SENT:3>599 <RST_RCVD:3>599 <COMMENT:18>tnx fer the QSO 73"
                " <EOR>\n";
    }
    return text;
}

void logLoad(const CountryTable &table)
{
    const int qsos = 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.adi"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(sampleLog(qsos)) < 0)
        return;
    file.close();
    QElapsedTimer timer;
    timer.start();
    const LogLoader::Result result = LogLoader::load(path, table);
    std::printf("log_load(%d QSOs, %.1f MB): %lld ms read, parsed and indexed (%d entities)\n",
                result.qsos, double(file.size()) / 1e6, timer.elapsed(),
                result.worked ? result.worked->entityCount() : 0);
}

SpotRecord benchSpot(int i)
{
    SpotRecord s;
    setField(s.dxCall, "X" + QByteArray::number(i * 7919 % 100000, 36).toUpper());
    setField(s.frequency, QByteArray::number(1800 + i * 37 % 28000) + ".0");
    setField(s.spotter, "G0AAA");
    setField(s.comment, "CW 12 dB 25 WPM CQ");
    s.time = 1'796'515'200 + i / 60 % 24 * 3600 + i % 60 * 60; // 2026-12-06 00:00 UTC on
    return s;
}

// A reverse-beacon-like feed: 120 stations, each heard in turn by 25 skimmers, a spot a second;
// with merging on a station's spots share a row.
SpotRecord skimmedSpot(int i)
{
    const int station = i % 120;
    SpotRecord s;
    setField(s.dxCall, "K" + QByteArray::number(station) + "XY");
    setField(s.frequency, QByteArray::number(7000 + (station % 3) * 7000 + station * 0.4, 'f', 1));
    setField(s.spotter, "SK" + QByteArray::number(i / 120 % 25) + "-#");
    setField(s.comment, "CW " + QByteArray::number(5 + i % 30) + " dB 25 WPM CQ");
    s.time = 1'796'515'200 + i;
    return s;
}

// A new spot into the DX list, sorted by each column: `merge` and `filter` as the operator set
// them. The spots are placed (band, mode) as the session places them, without a country file.
void modelCost(const char *name, SpotRecord (*make)(int), MergeWindows merge,
               const SpotFilter &filter)
{
    const CountryTable noCountries;
    for (int column = 0; column < spotorder::ColumnCount; ++column) {
        SpotStore store;
        StepClock clock;
        DxListWindow list(store, clock);
        list.setAgeLimits(30, 0); // every row shown, however old: the list is full
        list.setMerging(merge);
        list.setFilter(filter);
        list.resize(680, 300);
        list.show();
        const auto add = [&](int i) {
            const SpotRecord spot = make(i);
            store.add(spot);
            store.setPlace(store.newestSlot(),
                           spotplace::locate(noCountries, fieldText(spot.dxCall),
                                             fieldText(spot.spotter), fieldText(spot.frequency),
                                             fieldText(spot.comment)));
        };
        int i = 0;
        for (; i < SpotStore::Capacity; ++i)
            add(i);
        list.showNewSpots();
        list.sortBy(column, false);
        QCoreApplication::processEvents();
        // One spot at a time, each shown on its own: a spot after a quiet spell.
        const int spots = 2000;
        QElapsedTimer timer;
        timer.start();
        for (int n = 0; n < spots; ++n, ++i) {
            add(i);
            list.spotAdded();
            list.showNewSpots();
        }
        const double single = double(timer.nsecsElapsed()) / 1e3 / spots;
        // A flood: the spots of one gathering (100 ms at 1,000 spots/s) shown together.
        timer.restart();
        for (int n = 0; n < spots; ++n, ++i) {
            add(i);
            list.spotAdded();
            if (n % 100 == 99)
                list.showNewSpots();
        }
        const double gathered = double(timer.nsecsElapsed()) / 1e3 / spots;
        std::printf("%s(column %d, %d rows of %d spots): %.1f us per spot shown alone, %.1f us "
                    "per spot gathered by 100\n",
                    name, column, list.model().rowCount(), store.count(), single, gathered);
    }
}

void modelCosts()
{
    modelCost("dxlist_new_spot", benchSpot, MergeWindows{0, 0}, {});
    SpotFilter filter;
    filter.bands = filtertext::readBands("40m,20m,15m");
    filter.modes = filtertext::readModes("CW");
    filter.calls = {"*"};
    modelCost("dxlist_new_spot_merged_filtered", benchSpot, MergeWindows{}, filter);
    modelCost("dxlist_new_skimmer_spot_merged_filtered", skimmedSpot, MergeWindows{}, filter);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "bench_spots dxlist": the DX list's figures alone.
    if (argc > 1 && qstrcmp(argv[1], "dxlist") == 0) {
        modelCosts();
        return 0;
    }
    QFile cty(QString::fromLatin1(CountryFile));
    if (!cty.open(QIODevice::ReadOnly)) {
        std::printf("the country file %s is missing: install hamradio-files\n", CountryFile);
        return 1;
    }
    const QByteArray ctyText = cty.readAll();
    QElapsedTimer parseTimer;
    parseTimer.start();
    const CountryTable table = CountryTable::parse(ctyText);
    std::printf("country_file_parse(%d countries): %lld ms\n", int(table.countries().size()),
                parseTimer.elapsed());
    storeOnlyPipeline("spot_pipeline_store_only", 0);
    // "bench_spots pipeline": the spot pipeline's figures alone, without the DX list's.
    const bool pipelineOnly = argc > 1 && qstrcmp(argv[1], "pipeline") == 0;
    storeOnlyPipeline("spot_pipeline_store_only_settings_10MB", 10 * 1024 * 1024);
    sessionPipeline("spot_pipeline", CountryFile);
    sessionPipeline("spot_pipeline_without_country_file", "/nonexistent/cty.dat");
    sessionPipeline("spot_pipeline_filtered_speak_shown", CountryFile, true);
    lookupCost(table);
    speechCost();
    if (pipelineOnly)
        return 0;
    logLoad(table);
    modelCosts();
    return 0;
}
