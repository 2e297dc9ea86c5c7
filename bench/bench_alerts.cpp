// The watch list's cost per new spot: WatchList::match alone, and the Alerter's whole offer (the
// match, the quiet time per call and band), with a list of 30 call patterns, 10 countries and the
// three needs, over spots of random calls placed with the package's country file.
//   build/bench/bench_alerts [spots]     default 200000
#include "alerter.h"
#include "countrytable.h"
#include "spotrecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// A clock that the bench moves forward by hand: now() returns t, starting from a fixed value. This
// lets the Alerter's quiet time follow the simulated spot rate instead of the wall clock.
struct StepClock : Clock {
    qint64 t = 1'800'000'000;
    qint64 now() const override { return t; }
};

// The same 30 prefixes give the watch list's call patterns and the random spot calls, so some
// spots hit a pattern and others do not.
const char *const prefixes[] = {"JA",  "VK",  "ZL", "PY", "LU", "ZS", "VU", "9M",  "KH6", "VP8",
                                "TF",  "OX",  "DL", "G",  "F",  "I",  "EA", "W",   "K",   "VE",
                                "3Y0", "FT5", "UA", "BY", "HL", "YB", "CE", "ZD8", "A6",  "5B"};
// Lower band edges in kHz; each spot lands between 0.0 and 29.9 kHz above one of them.
const double bandLow[] = {1800, 3500, 7000, 10100, 14000, 18068, 21000, 24890, 28000};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 200000;
    QFile file(QStringLiteral("/usr/share/hamradio-files/cty.dat"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no country file\n");
        return 1;
    }
    const CountryTable countries = CountryTable::parse(file.readAll());

    AlertSettings settings;
    QByteArray calls;
    // Builds one comma-separated text of patterns of a prefix, the digit i % 10 and a wildcard;
    // for example, i = 12 gives "DL2*".
    for (int i = 0; i < 30; ++i)
        calls += (i ? "," : "") + QByteArray(prefixes[i]) + QByteArray::number(i % 10) + "*";
    settings.watch.entries = watchtext::parseEntries(WatchEntry::Kind::Call, calls);
    for (WatchEntry &e : watchtext::parseEntries(
             WatchEntry::Kind::Country, "Bouvet;Peter 1 Island;South Georgia;Heard Island;"
                                        "Clipperton;Niue;Tokelau Islands;Chagos;Yemen;Somalia"))
        settings.watch.entries.push_back(e);
    for (WatchEntry &e :
         watchtext::parseEntries(WatchEntry::Kind::Need, "NEWCOUNTRY,NEWBAND[6m 160m],NEWMODE"))
        settings.watch.entries.push_back(e);
    settings.watch.resolve(countries);

    // A fixed seed makes every run draw the same spots, so timings compare across runs.
    std::mt19937 rng(20);
    std::vector<SpotRecord> spots(static_cast<std::size_t>(count));
    std::vector<SpotPlace> places(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A call is a prefix, a digit and two letters. It fits its prefix's pattern only when the
        // random digit equals that prefix's index % 10, about one time in ten.
        const QByteArray call = QByteArray(prefixes[rng() % 30]) + QByteArray::number(rng() % 10) +
                                char('A' + rng() % 26) + char('A' + rng() % 26);
        const QByteArray kHz =
            QByteArray::number(bandLow[rng() % 9] + (rng() % 300) / 10.0, 'f', 1);
        setField(spots[std::size_t(i)].dxCall, call);
        setField(spots[std::size_t(i)].frequency, kHz);
        SpotPlace p = spotplace::locate(countries, call, "G3SXW", kHz, "CW");
        // A contest weekend: most stations worked, a few needed.
        const unsigned roll = rng() % 100;
        p.need = roll < 2    ? Need::NewCountry
                 : roll < 7  ? Need::NewBand
                 : roll < 12 ? Need::NewMode
                             : Need::Worked;
        places[std::size_t(i)] = p;
    }

    QElapsedTimer timer;
    timer.start();
    int matched = 0;
    for (int i = 0; i < count; ++i)
        matched +=
            settings.watch.match(fieldText(spots[std::size_t(i)].dxCall), places[std::size_t(i)])
                    .isEmpty()
                ? 0
                : 1;
    const double matchNs = double(timer.nsecsElapsed()) / count;

    StepClock clock;
    Alerter alerter(clock);
    alerter.apply(settings);
    timer.restart();
    int raised = 0;
    for (int i = 0; i < count; ++i) {
        // The clock gains a second at i = 0, 20, 40 and so on, so the quiet time per call and band
        // is measured against simulated seconds.
        clock.t += i % 20 == 0 ? 1 : 0; // twenty spots a second
        raised += alerter.offer(spots[std::size_t(i)], places[std::size_t(i)], countries) ? 1 : 0;
    }
    const double offerNs = double(timer.nsecsElapsed()) / count;
    std::printf("spots %d: matched %d, raised %d (quiet time 10 minutes)\n", count, matched,
                raised);
    std::printf("match: %.0f ns per spot; offer: %.0f ns per spot\n", matchNs, offerNs);
    return 0;
}
