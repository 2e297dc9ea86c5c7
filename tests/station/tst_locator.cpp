// Maidenhead locators and great-circle paths against known values (Hamlib's qrb and
// locator2longlat give the same within the tolerances below).
#include "locator.h"

#include <QTest>

// Checks locator::centre on valid and invalid text, and locator::shortPath on known paths and on
// the antimeridian and antipode cases.
class TestLocator : public QObject
{
    Q_OBJECT

private slots:
    void centres_data()
    {
        QTest::addColumn<QByteArray>("locator");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        // Field J gives -180 + 9 × 20 = 0 longitude and O gives -90 + 14 × 10 = 50 latitude.
        // Square 0,1 adds 0° and 1°, and the centre of the 2° by 1° square adds 1° and 0.5°,
        // giving 51.5 and 1.0.
        QTest::newRow("JO01") << QByteArray("JO01") << 51.5 << 1.0;
        QTest::newRow("FN20") << QByteArray("FN20") << 40.5 << -75.0;
        QTest::newRow("PM95") << QByteArray("PM95") << 35.5 << 139.0;
        // A field alone is 20° by 10°, so its centre is 10° and 5° into it: JO gives 55 and 10.
        QTest::newRow("field only") << QByteArray("JO") << 55.0 << 10.0;
        // A subsquare is 5' by 2.5', so its centre adds 2.5' of longitude and 1.25' of latitude;
        // lower-case letters are accepted.
        QTest::newRow("six, lower case") << QByteArray("jo01aa") << 51.0 + 1.25 / 60 << 2.5 / 60;
        // The eight-character square is a tenth of a subsquare, 0.5' by 0.25', so its centre adds
        // 0.25' and 0.125'.
        QTest::newRow("eight") << QByteArray("JO01AA00") << 51.0 + 0.125 / 60 << 0.25 / 60;
        QTest::newRow("south-west corner")
            << QByteArray("AA00aa") << -90 + 1.25 / 60 << -180 + 2.5 / 60;
        QTest::newRow("north-east corner")
            << QByteArray("RR99xx") << 90 - 1.25 / 60 << 180 - 2.5 / 60;
        QTest::newRow("blanks around") << QByteArray(" JO01 ") << 51.5 << 1.0;
    }
    void centres()
    {
        QFETCH(QByteArray, locator);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const std::optional<LatLon> centre = locator::centre(locator);
        QVERIFY(centre);
        QVERIFY2(qAbs(centre->latitude - latitude) < 1e-9,
                 qPrintable(QString::number(centre->latitude)));
        QVERIFY2(qAbs(centre->longitude - longitude) < 1e-9,
                 qPrintable(QString::number(centre->longitude)));
    }

    void noLocator_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Rejected: odd lengths, field letters past R, subsquare letters past X, letters and
        // digits swapped, a blank inside, and lengths beyond eight.
        for (const char *text :
             {"", "J", "JO0", "SO01", "JS01", "JOA1", "JO01YA", "JO01AY", "JO01AA0", "JO01AA0A",
              "JO01AA00AAA", "JO01AA00AAXX", "12AB", "JO01 AA"})
            QTest::newRow(text) << QByteArray(text);
    }
    void noLocator()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!locator::centre(text));
    }

    void knownPaths_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<double>("bearing");
        QTest::addColumn<double>("distance");
        // Hamlib's qrb() (rotctl command B), which rounds the bearing to whole degrees: JO01 to
        // FN20 5724.6 km at 289, JO01 to PM95 9511.6 km at 33, FN20 to JO01 at 51.
        QTest::newRow("JO01 to FN20")
            << QByteArray("JO01") << QByteArray("FN20") << 289.4 << 5724.6;
        QTest::newRow("JO01 to PM95") << QByteArray("JO01") << QByteArray("PM95") << 33.1 << 9511.6;
        QTest::newRow("FN20 to JO01") << QByteArray("FN20") << QByteArray("JO01") << 50.5 << 5724.6;
        // A path to the same point has zero distance and bearing 0.
        QTest::newRow("same square") << QByteArray("JO01") << QByteArray("JO01") << 0.0 << 0.0;
        // The centres are 20° apart on the equator: 20 × 111.19 km per degree (radius 6371 km) is
        // 2223.9 km.
        QTest::newRow("due east on the equator")
            << QByteArray("JJ00") << QByteArray("KJ00") << 90.0 << 2223.9;
        // JO01 to JN01 is 10° of latitude due south, which is 1111.9 km.
        QTest::newRow("due south") << QByteArray("JO01") << QByteArray("JN01") << 180.0 << 1111.9;
    }
    void knownPaths()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(double, bearing);
        QFETCH(double, distance);
        // The centres are dereferenced without a check, so every row must hold valid locators.
        const GreatCircle path = locator::shortPath(*locator::centre(from), *locator::centre(to));
        QVERIFY2(qAbs(path.bearing - bearing) < 0.5, qPrintable(QString::number(path.bearing)));
        QVERIFY2(qAbs(path.distanceKm - distance) < 2.0,
                 qPrintable(QString::number(path.distanceKm)));
        // Bearings are normalised to [0, 360), never negative or exactly 360.
        QVERIFY(path.bearing >= 0 && path.bearing < 360);
    }

    void antipodeStaysInRange()
    {
        const GreatCircle path = locator::shortPath({0, 0}, {0, 180});
        QVERIFY(path.bearing >= 0 && path.bearing < 360);
        // Antipodal points are half the circumference apart: π × 6371 = 20015.1 km.
        QVERIFY(qAbs(path.distanceKm - 20015.1) < 1.0);
        // The points straddle the 180° meridian 20° apart. The short path runs east at about
        // 88.2°, a little north of east, and stays under 2200 km instead of going 340° the other
        // way.
        const GreatCircle west = locator::shortPath({10, 170}, {10, -170});
        QVERIFY2(qAbs(west.bearing - 88.2) < 0.5, qPrintable(QString::number(west.bearing)));
        QVERIFY(west.distanceKm < 2200);
    }
};

QTEST_GUILESS_MAIN(TestLocator)
#include "tst_locator.moc"
