// Developer program: opens the client's frame, feeds a replayed capture of spot lines to the DX
// list through the spot decoder, and saves two pictures: the list as first shown (sorted by DX
// call) and after a click on the "GMT" heading (newest first). Run it under Xvfb:
//   xvfb-run -a build/tools/spotshow/spotshow <folder>
#include "desk.h"
#include "dxlistwindow.h"
#include "inifile.h"
#include "mainframe.h"
#include "session.h"
#include "spotdecoder.h"
#include "systemclock.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>

namespace {

// A capture from a node in the early afternoon: standard lines, skimmers, long spotter calls, an
// echo of one spot, a comment with OEM box-drawing and Greek characters.
const char *const capture[] = {
    "DX de G0AAA:     14025.0  XX1XX        CW 599 up 1                    1205Z\a\a",
    "DX de W3LPL-2:   21074.0  VP8ORK       FT8 -08dB                      1212Z\a\a",
    "DX de DL1ABC-#:   7012.5  3Y0J         CW 17 dB 28 WPM CQ             1219Z\a\a",
    "DX de K1TTT:     28495.0  ZD9ZS        SSB loud in NA                 1223Z\a\a",
    "DX de EA8/DL1AB: 10114.0  T32AZ        CW QSX up 2                    1230Z\a\a",
    // One line split in two: the hex escapes must not run into the digits that follow.
    ("DX de JA1XYZ:    18100.0  FT4YM        RTTY \xC9\xCD\xBB \xE0\xE1\xE2 test              "
     "1237Z\a\a"),
    "DX de sv1abc:     3799.0  A35JT        LSB 59                         1241Z\a\a",
    "DX de OH2BH:     50313.0  CE0Y/W6IJ    FT8 Es opening                 1248Z\a\a",
    "DX de G0AAA:     14025.0  XX1XX        CW 599 up 1                    1205Z\a\a",
    "DX de VE7CC:      1826.5  KH8T         CW TOP BAND                    1252Z\a\a",
    "DX de N6TJ-1:    24940.0  E51JD        SSB                            1301Z\a\a",
    "DX de PY2ZY:     14195.0  XQ7VUX/P     SSB QRV 1 hr                   1309Z\a\a",
    "DX de I2VGW:      7074.0  P29RR        FT8                            1315Z\a\a",
    "DX de DK9IP-#:   14022.3  VK0EK        CW 22 dB 24 WPM CQ             1322Z\a\a",
    "DX de OK1RR:     28018.0  9G5AB        CW                             1330Z\a\a",
    "DX de LZ2HR:     21295.0  C91BA        SSB pse QSY 21300              1338Z\a\a",
};

void save(QWidget &w, const QString &path)
{
    const bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "could not save", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir dir;
    IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
    settings.write(keys::Speech, "0");

    MainFrame frame(settings);
    frame.resize(980, 620);
    frame.show();
    DxListWindow *list = frame.desk().dxList();
    list->parentWidget()->resize(900, 440);

    SystemClock clock;
    SpotDecoder decoder(
        {&clock, &settings, &frame.desk().session().spotList(), nullptr, nullptr, nullptr});
    decoder.setUp();
    for (const char *line : capture)
        decoder.decodeSpotLine(QByteArrayView(line));

    QTimer::singleShot(800, &app, [&] {
        save(frame, out + QStringLiteral("/dxlist-by-call.png"));
        QHeaderView *header = list->view()->header();
        const int gmt = 3;
        const QPoint at(header->sectionViewportPosition(gmt) + header->sectionSize(gmt) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QTimer::singleShot(500, &app, [&] {
            save(frame, out + QStringLiteral("/dxlist-by-gmt.png"));
            app.quit();
        });
    });
    return app.exec();
}
