// The band map with a full store on one band: 499 spots of 20 m (some stations heard by several
// spotters, a third of them needed), painted offscreen into an image the size of the window. Prints
// the time per paint with the labels' places known, per paint after new stations (gathering,
// merging and placing them too), and the gathering alone.
#include "bandmapspots.h"
#include "bandmapview.h"
#include "bandplan.h"
#include "spotstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

void fill(SpotStore &store)
{
    const qint64 start = 1'800'000'000;
    for (int i = 0; i < SpotStore::Capacity; ++i) {
        SpotRecord spot{};
        // 400 stations, so that a fifth of the spots join a station already heard.
        const QByteArray call = "K" + QByteArray::number(i % 400) + "XY";
        const double kHz = 14000 + (i % 400) * 0.85 + (i / 400) * 0.2;
        const QByteArray frequency = QByteArray::number(kHz, 'f', 1);
        const QByteArray spotter = "DL" + QByteArray::number(i % 37) + "ABC";
        qstrncpy(spot.dxCall, call.constData(), sizeof spot.dxCall);
        qstrncpy(spot.frequency, frequency.constData(), sizeof spot.frequency);
        qstrncpy(spot.spotter, spotter.constData(), sizeof spot.spotter);
        qstrncpy(spot.comment, "CW 12 dB 25 WPM CQ", sizeof spot.comment);
        spot.time = start + i * 7;
        store.add(spot);
        SpotPlace place;
        place.kHz = kHz;
        place.band = qint8(bandplan::bandOf(kHz));
        place.mode = bandplan::Mode::Cw;
        place.need = i % 3 == 0 ? Need(1 + i % 9 / 3) : Need::Worked;
        store.setPlace(store.newestSlot(), place);
    }
}

template <typename Work> double microsecondsPer(int rounds, Work work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        work();
    return double(timer.nsecsElapsed()) / rounds / 1000;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SpotStore store;
    fill(store);
    const qint64 now = store.at(store.newestSlot()).time + 60;
    MapRules rules;
    rules.hideMinutes = 0;
    const int band = bandplan::bandNamed("20m");

    std::printf("stations on the band: %zu of %d spots\n",
                bandmapspots::collect(store, rules, now, band).size(), store.count());
    const int rounds = 300;
    const double gather = microsecondsPer(
        rounds, [&] { (void)bandmapspots::collect(store, rules, now, band).size(); });
    std::printf("gathering and merging the stations: %.0f us\n", gather);

    for (const QSize size : {QSize(300, 560), QSize(600, 1000)}) {
        BandMapView view;
        view.resize(size);
        view.setBand(band, {14000, 14350});
        view.setRig(14100.0);
        view.setStations(bandmapspots::collect(store, rules, now, band), now, 30);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        const auto paint = [&] {
            QPainter painter(&image);
            view.render(&painter);
        };
        paint(); // shapes the texts once
        const double cached = microsecondsPer(rounds, paint);
        const double fresh = microsecondsPer(rounds, [&] {
            view.setStations(bandmapspots::collect(store, rules, now, band), now, 30);
            paint();
        });
        const std::size_t drawn = view.layout().placed.size();
        const int crowded = view.layout().crowded;
        view.setView({14000, 14035});
        paint();
        const double zoomed = microsecondsPer(rounds, paint);
        std::printf("%dx%d, whole band: %zu labels drawn, %d more counted; paint %.0f us, after "
                    "new stations %.0f us; zoomed to 35 kHz (%zu labels) %.0f us\n",
                    size.width(), size.height(), drawn, crowded, cached, fresh,
                    view.layout().placed.size(), zoomed);
    }
    return 0;
}
