// The DX list's filter over a spot: each criterion alone, combinations, call patterns, skimmer
// spots, and spots whose band, country or need is not known when a set is chosen.
#include "callpattern.h"
#include "filtersettings.h"
#include "spotfilter.h"

#include <QTest>

using Mode = bandplan::Mode;

namespace {

// A spot of VP8PJ on 20 m CW from South Georgia (SA, zone 13), spotted from EU, needed as a new
// country; each row of the table changes what it needs.
SpotPlace place()
{
    // A default SpotPlace with each field set to VP8PJ's values.
    SpotPlace p;
    p.kHz = 14025.0;
    // band comes from the band plan for 14025 kHz, so it follows bandplan::bandOf.
    p.band = qint8(bandplan::bandOf(14025.0));
    p.mode = Mode::Cw;
    p.cqZone = 13;
    // Three bytes copy the two letters and the terminating zero.
    std::memcpy(p.continent, "SA", 3);
    std::memcpy(p.spotterContinent, "EU", 3);
    p.need = Need::NewCountry;
    return p;
}

// A filter written the way the settings file writes it: "KEY=value;KEY=value".
SpotFilter filterOf(const QByteArray &text)
{
    // The text is split on semicolons, with the key before the first '=' and the value after it. A
    // key without '=' gets an empty value, unknown keys are ignored, and HIDESKIMMERS needs no
    // value. Empty text gives one empty part that matches no key and leaves the filter open.
    SpotFilter f;
    for (const QByteArray &part : text.split(';')) {
        const qsizetype eq = part.indexOf('=');
        const QByteArray key = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        if (key == "BANDS")
            f.bands = filtertext::readBands(value);
        else if (key == "MODES")
            f.modes = filtertext::readModes(value);
        else if (key == "DX")
            f.dxContinents = filtertext::readContinents(value);
        else if (key == "FROM")
            f.spotterContinents = filtertext::readContinents(value);
        else if (key == "ZONES")
            f.cqZones = filtertext::readZones(value);
        else if (key == "NEEDS")
            f.needs = filtertext::readNeeds(value);
        else if (key == "CALLS")
            f.calls = callpattern::parseList(value);
        else if (key == "HIDESKIMMERS")
            f.hideSkimmers = true;
    }
    return f;
}

} // namespace

// Checks SpotFilter::shows against one VP8PJ spot, where each row sets a filter, a call, a skimmer
// flag and one change to the spot.
class TestSpotFilter : public QObject
{
    Q_OBJECT

private slots:
    void criteria_data()
    {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QByteArray>("change"); // what differs from the VP8PJ spot
        QTest::addColumn<bool>("skimmer");
        QTest::addColumn<bool>("shown");
        const auto row = [](const char *name, const char *filter, const char *call,
                            const char *change, bool skimmer, bool shown) {
            QTest::newRow(name) << QByteArray(filter) << QByteArray(call) << QByteArray(change)
                                << skimmer << shown;
        };
        row("open filter", "", "VP8PJ", "", false, true);
        row("open filter, skimmer", "", "VP8PJ", "", true, true);
        row("band chosen", "BANDS=20m,40m", "VP8PJ", "", false, true);
        row("band not chosen", "BANDS=40m", "VP8PJ", "", false, false);
        // With a band set chosen, a spot outside any band is hidden.
        row("no band", "BANDS=20m", "VP8PJ", "noband", false, false);
        row("mode chosen", "MODES=CW,FT8", "VP8PJ", "", false, true);
        row("mode not chosen", "MODES=SSB", "VP8PJ", "", false, false);
        // With a mode set chosen, a spot of unknown mode is hidden.
        row("mode unknown", "MODES=CW", "VP8PJ", "nomode", false, false);
        row("dx continent", "DX=SA", "VP8PJ", "", false, true);
        row("dx continent other", "DX=EU,NA", "VP8PJ", "", false, false);
        // The rebuilt place keeps only kHz, band and mode, so continent, zone, spotter continent
        // and need take SpotPlace's default values.
        row("no country", "DX=SA", "VP8PJ", "nocountry", false, false);
        row("spotter continent", "FROM=eu", "VP8PJ", "", false, true);
        row("spotter continent other", "FROM=NA", "VP8PJ", "", false, false);
        // Zeroing the first byte empties the spotter continent string.
        row("spotter unknown", "FROM=EU", "VP8PJ", "nospotter", false, false);
        row("zone", "ZONES=13,14", "VP8PJ", "", false, true);
        row("zone other", "ZONES=14", "VP8PJ", "", false, false);
        row("need", "NEEDS=NEWCOUNTRY,NEWBAND", "VP8PJ", "", false, true);
        row("need other", "NEEDS=NEWMODE", "VP8PJ", "", false, false);
        // A spot already worked is shown when WORKED is chosen.
        row("worked before", "NEEDS=WORKED", "VP8PJ", "worked", false, true);
        // Need::Unknown means no log to judge by, so a need filter hides the spot.
        row("no log", "NEEDS=NEWCOUNTRY", "VP8PJ", "nolog", false, false);
        row("call pattern", "CALLS=VP8*", "VP8PJ", "", false, true);
        row("call pattern other", "CALLS=VK*,*/P", "VP8PJ", "", false, false);
        row("call pattern portable", "CALLS=VK*,*/P", "DL1ABC/P", "", false, true);
        row("hide skimmers", "HIDESKIMMERS", "VP8PJ", "", true, false);
        // HIDESKIMMERS hides only skimmer spots; an operator's spot passes.
        row("hide skimmers, operator spot", "HIDESKIMMERS", "VP8PJ", "", false, true);
        // Every criterion has to pass.
        row("all pass", "BANDS=20m;MODES=CW;DX=SA;FROM=EU;ZONES=13;NEEDS=NEWCOUNTRY;CALLS=VP8*",
            "VP8PJ", "", false, true);
        row("all but one", "BANDS=20m;MODES=CW;DX=SA;FROM=NA;ZONES=13;NEEDS=NEWCOUNTRY", "VP8PJ",
            "", false, false);
        row("all but skimmer", "BANDS=20m;MODES=CW;HIDESKIMMERS", "VP8PJ", "", true, false);
    }
    void criteria()
    {
        QFETCH(QByteArray, filter);
        QFETCH(QByteArray, call);
        QFETCH(QByteArray, change);
        QFETCH(bool, skimmer);
        SpotPlace p = place();
        if (change == "noband")
            p.band = bandplan::NoBand;
        else if (change == "nomode")
            p.mode = Mode::Unknown;
        else if (change == "nocountry")
            p = SpotPlace{.kHz = 14025.0, .band = p.band, .mode = p.mode};
        else if (change == "nospotter")
            p.spotterContinent[0] = 0;
        else if (change == "worked")
            p.need = Need::Worked;
        else if (change == "nolog")
            p.need = Need::Unknown;
        const SpotFilter f = filterOf(filter);
        // The filter is open exactly when its text is empty, because every non-empty row sets at
        // least one criterion.
        QCOMPARE(f.isOpen(), filter.isEmpty());
        // shows takes the call and the skimmer flag apart from the place.
        QTEST(f.shows(call, p, skimmer), "shown");
    }
};

QTEST_GUILESS_MAIN(TestSpotFilter)
#include "tst_spotfilter.moc"
