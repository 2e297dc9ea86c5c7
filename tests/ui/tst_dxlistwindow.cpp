// The DX list window: columns, headings and texts, the station's columns and the marks of needed
// spots, the order after heading clicks (the same heading reverses it) and across new spots, the
// ring, a view that holds still under the operator's selection while spots arrive with the "new
// spots" button, the spot a double-click, Enter or the pop-up menu acts on, ages, fading and
// expiry on a fake clock, and the layout kept in the settings file.
#include "dxlistdelegate.h"
#include "dxlistlayout.h"
#include "dxlistview.h"
#include "dxlistwindow.h"
#include "fakes.h"
#include "inifile.h"
#include "spotorder.h"
#include "spots.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// A paint device that keeps the texts painted on it and the colour of each: what the operator
// would read in the cells.
class TextRecorder : public QPaintDevice
{
public:
    struct Text {
        QString text;
        QColor ink;
    };
    QList<Text> texts;

    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder &owner) : owner_(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
        }
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            owner_.texts.push_back({item.text(), painter()->pen().color()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder &owner_;
    };
    mutable Engine engine_{*this};
};

// The clock stands at the end of the hour the test spots are from, so each is 0 to 59 minutes old.
const qint64 EndOfHour = utcSeconds(2026, 12, 6, 15, 59, 30);

SpotRecord spot(const QByteArray &dx, const QByteArray &freq, int minute, int second = 0)
{
    SpotRecord s;
    setField(s.dxCall, dx);
    setField(s.frequency, freq);
    setField(s.spotter, "G0AAA");
    setField(s.comment, "test");
    s.time = utcSeconds(2026, 12, 6, 15, minute, second);
    return s;
}

QByteArray numbered(int i)
{
    return "C" + QByteArray::number(i).rightJustified(3, '0');
}

struct OwnStore {
    SpotStore store;
    FakeClock clock;
    OwnStore() { clock.t = EndOfHour; }
};

// Every case runs twice: with a row per spot, and with a station's spots merged into one row (the
// calls of a case differ unless it is about merging, so the rows must behave the same).
MergeWindows merging;

// The window over a store of its own, fed the way the session feeds it: the store first, then the
// window is told of a new spot.
struct ListWindow : private OwnStore, public DxListWindow {
    ListWindow() : DxListWindow(OwnStore::store, OwnStore::clock) { setMerging(merging); }
    bool addSpot(const SpotRecord &spot, const SpotPlace &place = {})
    {
        if (!OwnStore::store.add(spot))
            return false;
        OwnStore::store.setPlace(OwnStore::store.newestSlot(), place);
        spotAdded();
        return true;
    }
    bool addListed(const SpotRecord &spot)
    {
        if (!OwnStore::store.addListed(spot))
            return false;
        spotAdded();
        return true;
    }
    void setPlace(int slot, const SpotPlace &place) { OwnStore::store.setPlace(slot, place); }
    const SpotStore &store() const { return OwnStore::store; }
    FakeClock &clock() { return OwnStore::clock; }
};

Country country(const char *name, const char *continent, int cq)
{
    Country c;
    c.name = name;
    c.cqZone = cq;
    qstrncpy(c.continent, continent, sizeof c.continent);
    return c;
}

SpotPlace placeIn(const Country &c, int bearing, int distance, Need need)
{
    SpotPlace p;
    p.country = &c;
    p.cqZone = qint16(c.cqZone);
    qstrncpy(p.continent, c.continent, sizeof p.continent);
    p.bearing = qint16(bearing);
    p.distanceKm = distance;
    p.need = need;
    return p;
}

const Country australia = country("Australia", "OC", 30);
const Country germany = country("Fed. Rep. of Germany", "EU", 14);
const Country japan = country("Japan", "AS", 25);

QStringList column(const DxListWindow &list, int c)
{
    QStringList out;
    for (int r = 0; r < list.model().rowCount(); ++r)
        out << list.model().index(r, c).data().toString();
    return out;
}

QString callAt(const DxListWindow &list, int row)
{
    return list.model().index(row, spotorder::DxCall).data().toString();
}

// The first row on screen, and where it is.
int firstShownRow(const DxListWindow &list)
{
    return list.view()->indexAt(QPoint(1, 1)).row();
}

int rowTop(const DxListWindow &list, int row)
{
    return list.view()->visualRect(list.model().index(row, spotorder::DxCall)).top();
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Counts the cells Qt's own way of drawing rows asks the delegate to paint.
struct CountingDelegate : DxListDelegate {
    using DxListDelegate::DxListDelegate;
    mutable int cells = 0;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        ++cells;
        DxListDelegate::paint(painter, option, index);
    }
};

bool holdsColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// A list of 60 spots, one a minute from 15:00 (C000) to 15:59 (C059), sorted newest first, in a
// window that shows about a dozen rows.
void fillAnHour(ListWindow &list)
{
    list.resize(680, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (int i = 0; i < 60; ++i)
        QVERIFY(list.addSpot(spot(numbered(i), "7000", i)));
    list.showNewSpots();
    list.sortBy(spotorder::Time, false);
    QCOMPARE(callAt(list, 0), QStringLiteral("C059"));
}

// New spots `after` and more seconds after the hour's last, one a second: each newer than the
// ones before. (Their times may stand a little ahead of the clock: their age is 0.)
void arrive(ListWindow &list, int count, const QByteArray &prefix = "N", int after = 0)
{
    for (int i = 0; i < count; ++i) {
        SpotRecord s = spot(prefix + QByteArray::number(i), "14025", 59, 0);
        s.time += after + i + 1;
        QVERIFY(list.addSpot(s));
    }
    list.showNewSpots();
}

} // namespace

class TestDxList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void columns()
    {
        ListWindow list;
        QCOMPARE(list.model().columnCount(), 14);
        const QStringList headings{"DXStation", "Frequency", "Info", "GMT", "AUTHOR", "Age"};
        const QList<int> columns{0, 1, 2, 3, 4, 11};
        const QList<int> widths{100, 80, 180, 180, 120, 50};
        const QList<Qt::Alignment> align{Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft,
                                         Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
        for (int i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            QCOMPARE(list.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                     headings[i]);
            QCOMPARE(list.view()->header()->sectionSize(c), widths[i]);
            const auto a = list.model()
                               .headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                               .value<Qt::Alignment>();
            QCOMPARE(a & Qt::AlignHorizontal_Mask, align[i]);
        }
        // The age stands right after the time; the station's columns follow the spotter.
        QCOMPARE(list.view()->header()->visualIndex(spotorder::Age), 4);
        QCOMPARE(list.view()->header()->visualIndex(spotorder::Spotter), 5);
        // The need heading explains the colours.
        QVERIFY(list.model()
                    .headerData(spotorder::NeedColumn, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("new country")));
        // So does the strip under the list, each name on the colour of its rows.
        const QList<std::pair<QString, Need>> legend{{"New country", Need::NewCountry},
                                                     {"New band", Need::NewBand},
                                                     {"New mode", Need::NewMode}};
        for (const auto &[name, need] : legend) {
            const QLabel *mark = nullptr;
            for (const QLabel *label : list.findChildren<QLabel *>())
                mark = label->text() == name ? label : mark;
            QVERIFY2(mark, qPrintable(name));
            QVERIFY(mark->autoFillBackground());
            QCOMPARE(mark->palette().color(QPalette::Window), DxListModel::needColour(need));
        }
    }

    void cellTexts()
    {
        ListWindow list;
        SpotRecord s = spot("XX1XX", "14025.0", 58);
        setField(s.comment, "\xC9\xCD\xBB \xE0\xE1\xE2 up 2       ");
        list.addSpot(s);
        list.showNewSpots();
        QCOMPARE(column(list, 0), QStringList{"XX1XX"});
        QCOMPARE(column(list, 1), QStringList{"14025.0"});
        QCOMPARE(column(list, 2), QStringList{QStringLiteral("╔═╗ αßΓ up 2")});
        QCOMPARE(column(list, 3), QStringList{"Sun,Dec 06 26>15:58"});
        QCOMPARE(column(list, 4), QStringList{"G0AAA"});
        QCOMPARE(column(list, spotorder::Age), QStringList{"1m"});
    }

    void newSpotsAppearOnceTheFloodSettles()
    {
        // The first spot after a quiet spell shows at once; the ones right after it wait for the
        // end of the gathering, and then all show.
        ListWindow list;
        QVERIFY(list.addSpot(spot("A1A", "7000", 1)));
        QCOMPARE(list.model().rowCount(), 1);
        QVERIFY(!list.addSpot(spot("A1A", "7000", 1)));
        QVERIFY(list.addSpot(spot("B1B", "7000", 1)));
        QVERIFY(list.addSpot(spot("C1C", "7000", 1)));
        QCOMPARE(list.model().rowCount(), 1);
        QTRY_COMPARE(list.model().rowCount(), 3);
        QCOMPARE(list.countLabel()->text(), QStringLiteral("3 shown, 3 stored"));
    }

    // What the cells paint: a narrow "GMT" column keeps the time at the end of its text, other
    // columns keep the start of theirs; a row that has aged is painted in its faded ink.
    void cellsPaintedAsRead_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QString gmt = QStringLiteral("Sun,Dec 06 26>15:39");
        const QString dots = QStringLiteral("\u2026");
        QTest::newRow("gmt, wide: all of it") << int(spotorder::Time) << 180 << gmt << gmt;
        QTest::newRow("gmt, narrow: the time stays")
            << int(spotorder::Time) << 60 << dots << QStringLiteral("15:39");
        QTest::newRow("call, narrow: its start stays")
            << int(spotorder::DxCall) << 50 << QStringLiteral("VP8") << dots;
    }
    void cellsPaintedAsRead()
    {
        QFETCH(int, shown);
        QFETCH(int, width);
        QFETCH(QString, start);
        QFETCH(QString, end);
        ListWindow list;
        list.resize(680, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.addSpot(spot("VP8LONGCALL", "7000", 39)); // 20 minutes old: faded two thirds
        list.showNewSpots();
        QHeaderView *header = list.view()->header();
        for (int c = 0; c < spotorder::ColumnCount; ++c)
            header->setSectionHidden(c, c != shown);
        header->resizeSection(shown, width);

        // The texts as the delegate draws them; the view's own rows look the same (below), but
        // reach a paint device only as a picture.
        qobject_cast<DxListView *>(list.view())->setDrawsPlainRows(false);
        TextRecorder painted;
        list.view()->viewport()->render(&painted);
        QCOMPARE(painted.texts.size(), 1);
        const QString text = painted.texts.first().text;
        QVERIFY2(text.startsWith(start) && text.endsWith(end), qPrintable(text));
        QVERIFY(QFontMetrics(list.view()->font()).horizontalAdvance(text) <= width);
        const QColor ink = painted.texts.first().ink;
        QCOMPARE(ink, list.model().index(0, shown).data(Qt::ForegroundRole).value<QColor>());
        QVERIFY(ink != list.view()->palette().color(QPalette::Text));
    }

    // The view draws its plain rows itself, a row at a time; they must look exactly as the style
    // and the delegate draw them cell by cell: the marks of needs and alerts, faded rows, texts cut
    // to fit, right-aligned numbers, a moved and a hidden column, beside a selected and a current
    // row (which the delegate draws either way).
    void plainRowsLookAsTheDelegateDrawsThem()
    {
        ListWindow list;
        list.resize(900, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.clock().t = utcSeconds(2026, 12, 6, 15, 38, 30);
        SpotPlace alerted = placeIn(japan, 33, 9511, Need::NewCountry);
        alerted.alerted = true;
        list.addSpot(spot("JA1BRK", "14074.0", 38, 10), alerted);
        list.addSpot(spot("VK2IO", "7012.5", 38, 5), placeIn(australia, 72, 14868, Need::NewBand));
        list.addSpot(spot("DL1XYZ", "14025.0", 37), placeIn(germany, 99, 610, Need::Unconfirmed));
        list.addSpot(spot("VP8LONGCALL", "21074.0", 35));
        list.addSpot(spot("OLD1", "3505.0", 5), placeIn(germany, 99, 610, Need::NewMode));
        list.addSpot(spot("OLD2", "3510.0", 6));
        list.addSpot(spot("PLAIN", "10110.0", 30), placeIn(japan, 33, 9511, Need::Worked));
        list.refreshAges();
        list.showNewSpots();
        list.sortBy(spotorder::Time, false);
        QHeaderView *header = list.view()->header();
        header->resizeSection(spotorder::Time, 60);
        header->resizeSection(spotorder::DxCall, 55);
        header->moveSection(header->visualIndex(spotorder::Frequency), 0);
        header->setSectionHidden(spotorder::Continent, true);
        QTreeView *view = list.view();
        view->selectionModel()->select(list.model().index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->setCurrentIndex(list.model().index(4, 0),
                                                QItemSelectionModel::NoUpdate);
        auto *counting = new CountingDelegate(view);
        view->setItemDelegate(counting);
        auto *rows = qobject_cast<DxListView *>(view);
        QVERIFY(rows);

        // The view fills what its rows leave uncovered itself: rendered without the widget's
        // background, a colour no list shows stays where nothing was painted.
        const auto render = [view](QWidget::RenderFlags flags = QWidget::DrawChildren) {
            QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::magenta);
            view->viewport()->render(&image, {}, {}, flags);
            return image;
        };
        // Drawn by the delegate, cell by cell, on the background Qt fills, with nothing kept from
        // one paint to the next.
        const auto byTheDelegate = [&] {
            rows->setDrawsPlainRows(false);
            counting->cells = 0;
            const QImage image = render(QWidget::DrawWindowBackground | QWidget::DrawChildren);
            rows->setDrawsPlainRows(true);
            return image;
        };
        rows->setDrawsPlainRows(true);
        counting->cells = 0;
        const QImage first = render();
        const int cellsOfTwoRows = counting->cells;
        QCOMPARE(rows->rowsDrawn(), list.model().rowCount() - 2);
        QCOMPARE(first, byTheDelegate());
        // Every row is on screen; the delegate painted the cells of two of them.
        QVERIFY(cellsOfTwoRows > 0);
        QCOMPARE(cellsOfTwoRows * list.model().rowCount(), 2 * counting->cells);
        QVERIFY(holdsColour(first, DxListModel::alertColour()));
        QVERIFY(holdsColour(first, DxListModel::needColour(Need::NewBand)));

        // Rows come between the others and push them down; a row's age moves on; the selection
        // moves; the rows scroll by a few pixels: the rows that only moved are copied from the
        // last paint, and the list looks as if it had been drawn anew.
        render();
        list.addSpot(spot("JH1AAA", "14001.0", 38, 20), placeIn(japan, 33, 9511, Need::NewMode));
        list.addSpot(spot("EA1ZZ", "7001.0", 38, 25));
        list.showNewSpots();
        QCOMPARE(callAt(list, 0), QStringLiteral("EA1ZZ"));
        const QImage pushedDown = render();
        QCOMPARE(rows->rowsDrawn(), 2);
        QVERIFY(rows->rowsCopied() >= 3);
        QCOMPARE(pushedDown, byTheDelegate());

        render();
        list.clock().t += 60;
        list.refreshAges();
        view->selectionModel()->select(list.model().index(0, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
        const QImage aged = render();
        QCOMPARE(rows->rowsCopied(), 0); // every Age text changed
        QCOMPARE(aged, byTheDelegate());

        for (int i = 0; i < 20; ++i)
            list.addSpot(spot("W" + QByteArray::number(i) + "X", "3500.0", 30));
        list.showNewSpots();
        render();
        view->verticalScrollBar()->setValue(7);
        const QImage scrolled = render();
        QVERIFY(rows->rowsCopied() >= 5);
        QCOMPARE(scrolled, byTheDelegate());
    }

    // The delegate answers the size of a cell without laying its text out again each time: the
    // style's height for every cell and the style's width to a pixel (a double-click on a heading's
    // edge fits the column to it), also after the font changed.
    void cellSizesAsTheStyleGivesThem()
    {
        ListWindow list;
        list.addSpot(spot("VP8LONGCALL", "14025.0", 38), placeIn(japan, 33, 9511, Need::NewBand));
        list.addSpot(spot("K1W", "7000.1", 37));
        list.showNewSpots();
        DxListDelegate ours;
        QStyledItemDelegate styles;
        for (const int points : {9, 17}) {
            QStyleOptionViewItem option;
            option.initFrom(list.view());
            option.font = list.view()->font();
            option.font.setPointSize(points);
            option.fontMetrics = QFontMetrics(option.font);
            for (int row = 0; row < list.model().rowCount(); ++row) {
                for (int c = 0; c < spotorder::ColumnCount; ++c) {
                    const QModelIndex cell = list.model().index(row, c);
                    const QSize mine = ours.sizeHint(option, cell);
                    const QSize style = styles.sizeHint(option, cell);
                    const QString what =
                        QString("%1 pt, %2").arg(points).arg(cell.data().toString());
                    QVERIFY2(mine.height() == style.height() || cell.data().toString().isEmpty(),
                             qPrintable(what));
                    QVERIFY2(qAbs(mine.width() - style.width()) <= 1, qPrintable(what));
                }
            }
        }
    }

    // The model changes by rows: new spots are inserted, the spots the ring lets go removed, and
    // nothing is ever reset.
    void rowsChangeWithoutReset()
    {
        ListWindow list;
        for (int i = 0; i < SpotStore::Capacity; ++i)
            list.addSpot(spot(numbered(i), "7000", i % 60, i / 60));
        list.showNewSpots();
        QSignalSpy resets(&list.model(), &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&list.model(), &QAbstractItemModel::layoutChanged);
        QSignalSpy inserted(&list.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&list.model(), &QAbstractItemModel::rowsRemoved);
        for (int i = 0; i < 5; ++i)
            list.addSpot(spot("N" + QByteArray::number(i), "7000", 30));
        list.showNewSpots();
        QCOMPARE(resets.size(), 0);
        QCOMPARE(layouts.size(), 0);
        int in = 0, out = 0;
        for (const QList<QVariant> &signal : inserted)
            in += signal[2].toInt() - signal[1].toInt() + 1;
        for (const QList<QVariant> &signal : removed)
            out += signal[2].toInt() - signal[1].toInt() + 1;
        QCOMPARE(in, 5);
        QCOMPARE(out, 5);
        QCOMPARE(list.model().rowCount(), 499);
    }

    // Every column sorts its own way on the first click and the reverse on the second; the arrow
    // in the heading shows which way the values run.
    void order_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("sortKey");
        QTest::addColumn<Qt::SortOrder>("arrow");
        QTest::newRow("before any click: call ascending")
            << -1 << QStringList{"AA1A", "K1K", "ZZ9Z"} << 0 << Qt::AscendingOrder;
        QTest::newRow("frequency by whole kHz")
            << 1 << QStringList{"ZZ9Z", "K1K", "AA1A"} << 1 << Qt::AscendingOrder;
        QTest::newRow("info: newest first")
            << 2 << QStringList{"AA1A", "ZZ9Z", "K1K"} << 2 << Qt::DescendingOrder;
        QTest::newRow("gmt: newest first")
            << 3 << QStringList{"AA1A", "ZZ9Z", "K1K"} << 2 << Qt::DescendingOrder;
        QTest::newRow("author") << 4 << QStringList{"K1K", "ZZ9Z", "AA1A"} << 4
                                << Qt::AscendingOrder;
        QTest::newRow("age: youngest first")
            << 11 << QStringList{"AA1A", "ZZ9Z", "K1K"} << 11 << Qt::AscendingOrder;
    }
    void order()
    {
        QFETCH(int, clicked);
        QFETCH(QStringList, calls);
        QFETCH(Qt::SortOrder, arrow);
        ListWindow list;
        SpotRecord k = spot("K1K", "14025.9", 10);
        setField(k.spotter, "DL1ABC");
        list.addSpot(k);
        list.addSpot(spot("ZZ9Z", "7005.5", 20));
        SpotRecord a = spot("AA1A", "21074.0", 30);
        setField(a.spotter, "W3LPL-2");
        list.addSpot(a);
        list.showNewSpots();
        QHeaderView *header = list.view()->header();
        if (clicked >= 0)
            emit header->sectionClicked(clicked);
        QCOMPARE(column(list, 0), calls);
        QTEST(list.model().sortKey(), "sortKey");
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), clicked < 0 ? 0 : clicked);
        QCOMPARE(header->sortIndicatorOrder(), arrow);
        // The same heading again: the reverse, and the arrow turns.
        emit header->sectionClicked(clicked < 0 ? 0 : clicked);
        std::reverse(calls.begin(), calls.end());
        QCOMPARE(column(list, 0), calls);
        QVERIFY(header->sortIndicatorOrder() != arrow);
        // And back.
        emit header->sectionClicked(clicked < 0 ? 0 : clicked);
        std::reverse(calls.begin(), calls.end());
        QCOMPARE(column(list, 0), calls);
    }

    void orderSurvivesNewSpots()
    {
        ListWindow list;
        list.addSpot(spot("K1K", "14025", 10));
        list.showNewSpots();
        emit list.view()->header()->sectionClicked(3);
        list.addSpot(spot("ZZ9Z", "14025", 20));
        list.addSpot(spot("AA1A", "14025", 30));
        list.showNewSpots();
        QCOMPARE(column(list, 0), (QStringList{"AA1A", "ZZ9Z", "K1K"}));
        emit list.view()->header()->sectionClicked(3); // oldest first
        list.addSpot(spot("MM1M", "14025", 25));
        list.addSpot(spot("BB1B", "14025", 40));
        list.showNewSpots();
        QCOMPARE(column(list, 0), (QStringList{"K1K", "ZZ9Z", "MM1M", "AA1A", "BB1B"}));
    }

    void decimalsDoNotSortFrequencies()
    {
        ListWindow list;
        list.addSpot(spot("A1A", "14025.1", 10));
        list.addSpot(spot("B1B", "14025.9", 11));
        list.addSpot(spot("C1C", "14024.9", 12));
        list.sortByColumn(1);
        // The two 14025 spots are equal; equal spots show the newest first.
        QCOMPARE(column(list, 0), (QStringList{"C1C", "B1B", "A1A"}));
    }

    void ringShows499()
    {
        ListWindow list;
        for (int i = 0; i < 500; ++i)
            QVERIFY(list.addSpot(spot(numbered(i), "7000", 1)));
        list.showNewSpots();
        QCOMPARE(list.model().rowCount(), 499);
        QCOMPARE(column(list, 0).first(), QStringLiteral("C001"));
        QVERIFY(!column(list, 0).contains(QStringLiteral("C000")));
        QCOMPARE(list.countLabel()->text(), QStringLiteral("499 shown, 499 stored"));
    }

    // A flood through a full list changes its rows, not its extent: the rows are painted again,
    // the scroll bars and what lies beneath them are not. The scroll range follows the number of
    // rows while it changes.
    void floodRepaintsOnlyTheRows()
    {
        ListWindow list;
        list.resize(680, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTreeView *view = list.view();
        QScrollBar *bar = view->verticalScrollBar();
        arrive(list, 30, "A");
        QCoreApplication::processEvents();
        const int rowHeight = view->visualRect(list.model().index(0, 0)).height();
        QVERIFY(rowHeight > 0);
        QCOMPARE(bar->maximum(), 30 * rowHeight - view->viewport()->height());
        arrive(list, SpotStore::Capacity, "B");
        QCoreApplication::processEvents();
        QCOMPARE(bar->maximum(), SpotStore::Capacity * rowHeight - view->viewport()->height());
        QVERIFY(view->horizontalScrollBar()->isVisible()); // the columns are wider than the window
        for (int i = 0; i < 3; ++i)                        // the paints of the growth
            QCoreApplication::processEvents();

        PaintCounter rows(view->viewport());
        PaintCounter vertical(bar);
        PaintCounter horizontal(view->horizontalScrollBar());
        PaintCounter window(&list);
        PaintCounter heading(view->header()->viewport());
        for (int round = 0; round < 5; ++round) {
            arrive(list, 3, "R" + QByteArray::number(round), 10 * round);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        }
        QCOMPARE(list.model().rowCount(), SpotStore::Capacity);
        QVERIFY(column(list, spotorder::DxCall).contains(QStringLiteral("R42")));
        QVERIFY(rows.paints > 0);
        QCOMPARE(vertical.paints, 0);
        QCOMPARE(horizontal.paints, 0);
        QCOMPARE(window.paints, 0);
        QCOMPARE(heading.paints, 0);
        QCOMPARE(bar->maximum(), SpotStore::Capacity * rowHeight - view->viewport()->height());
    }

    void selectionStaysOnItsSpot()
    {
        ListWindow list;
        list.addSpot(spot("M1M", "7000", 10));
        list.addSpot(spot("Z1Z", "7000", 11));
        list.showNewSpots();
        list.view()->setCurrentIndex(list.model().index(0, 0)); // M1M
        list.addSpot(spot("A1A", "7000", 12));
        list.showNewSpots();
        const QModelIndexList selected = list.view()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 1);
        QCOMPARE(selected.first().data().toString(), QStringLiteral("M1M"));
    }

    // At the top with nothing selected, the list follows the newest spots.
    void atTheTopTheNewestShow()
    {
        ListWindow list;
        fillAnHour(list);
        QCOMPARE(list.view()->verticalScrollBar()->value(), 0);
        arrive(list, 7);
        QCOMPARE(callAt(list, 0), QStringLiteral("N6"));
        QCOMPARE(firstShownRow(list), 0);
        QCOMPARE(list.newSpotCount(), 0);
        QVERIFY(!list.newSpotsButton()->isVisible());
    }

    // The operator holds a spot: the rows on screen stay where they are while spots arrive above
    // them, the button counts the arrivals and brings the newest back.
    void heldViewStaysStill_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<int>("scroll");
        QTest::newRow("a row selected, scrolled down") << true << 20;
        QTest::newRow("a row selected at the top") << true << 0;
        QTest::newRow("scrolled down, nothing selected") << false << 20;
    }
    void heldViewStaysStill()
    {
        QFETCH(bool, select);
        QFETCH(int, scroll);
        ListWindow list;
        fillAnHour(list);
        QScrollBar *bar = list.view()->verticalScrollBar();
        const int rowHeight = list.view()->visualRect(list.model().index(0, 0)).height();
        bar->setValue(scroll * rowHeight);
        const int first = firstShownRow(list);
        QCOMPARE(first, scroll);
        const QString firstCall = callAt(list, first);
        const int firstTop = rowTop(list, first);
        const int chosen = first + 3;
        const QString chosenCall = callAt(list, chosen);
        if (select)
            QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {},
                              list.view()->visualRect(list.model().index(chosen, 1)).center());

        arrive(list, 7);
        QCOMPARE(callAt(list, 0), QStringLiteral("N6")); // the newest, out of sight above
        QCOMPARE(callAt(list, firstShownRow(list)), firstCall);
        QCOMPARE(rowTop(list, firstShownRow(list)), firstTop);
        if (select) {
            const QModelIndexList selected = list.view()->selectionModel()->selectedRows();
            QCOMPARE(selected.size(), 1);
            QCOMPARE(selected.first().data().toString(), chosenCall);
            QCOMPARE(rowTop(list, selected.first().row()), firstTop + 3 * rowHeight);
        }
        QCOMPARE(list.newSpotCount(), 7);
        QVERIFY(list.newSpotsButton()->isVisible());
        QCOMPARE(list.newSpotsButton()->text(), QStringLiteral("7 new spots"));
        // The button sits on the list, at the top where the newest are.
        const QRect button = list.newSpotsButton()->geometry();
        QVERIFY(list.view()->viewport()->geometry().contains(button));
        QVERIFY(button.top() < list.view()->viewport()->geometry().center().y());

        // The ring lets the oldest go at the bottom; the held rows stay all the same.
        arrive(list, SpotStore::Capacity - 60 - 7 + 2, "M");
        QCOMPARE(list.model().rowCount(), SpotStore::Capacity);
        QCOMPARE(callAt(list, firstShownRow(list)), firstCall);
        QCOMPARE(rowTop(list, firstShownRow(list)), firstTop);
        QCOMPARE(list.newSpotCount(), SpotStore::Capacity - 60 + 2);

        QTest::mouseClick(list.newSpotsButton(), Qt::LeftButton);
        QVERIFY(!list.newSpotsButton()->isVisible());
        QCOMPARE(list.newSpotCount(), 0);
        QVERIFY(!list.view()->selectionModel()->hasSelection());
        QCOMPARE(firstShownRow(list), 0);
        QCOMPARE(callAt(list, 0), QStringLiteral("M433"));
        // Following again.
        arrive(list, 1, "F", 1000);
        QCOMPARE(callAt(list, firstShownRow(list)), QStringLiteral("F0"));
        QCOMPARE(list.newSpotCount(), 0);
    }

    // With merging on, a new spot that joins a row on screen moves that row to its new place;
    // the rows that stayed keep theirs, unless the moved row is the operator's, which is followed.
    void joinedRowMovesAlone_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("first");
        QTest::newRow("nothing selected: the others stay") << false << "C040";
        QTest::newRow("the selected row is followed") << true << "C039";
    }
    void joinedRowMovesAlone()
    {
        if (!merging.merges())
            QSKIP("a row per spot: no spot joins a row");
        QFETCH(bool, select);
        ListWindow list;
        fillAnHour(list);
        QScrollBar *bar = list.view()->verticalScrollBar();
        const int rowHeight = list.view()->visualRect(list.model().index(0, 0)).height();
        bar->setValue(20 * rowHeight);
        const int first = firstShownRow(list);
        QCOMPARE(callAt(list, first), QStringLiteral("C039"));
        const int firstTop = rowTop(list, first);
        if (select)
            QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {},
                              list.view()->visualRect(list.model().index(first, 1)).center());
        SpotRecord joining = spot("C039", "7000.2", 45);
        setField(joining.spotter, "K1TTT");
        QVERIFY(list.addSpot(joining));
        list.showNewSpots();
        QCOMPARE(list.model().rowCount(), 60);
        QTEST(callAt(list, firstShownRow(list)), "first");
        QCOMPARE(rowTop(list, firstShownRow(list)), firstTop);
        // C038 was second on screen; below it nothing moved.
        const int c038 = first + 1;
        QCOMPARE(callAt(list, c038), QStringLiteral("C038"));
        if (!select)
            QCOMPARE(rowTop(list, c038), firstTop + rowHeight);
        QCOMPARE(list.newSpotCount(), 1);
    }

    // In the reverse order the newest end is the bottom: there the list follows them.
    void oldestFirstFollowsAtTheBottom()
    {
        ListWindow list;
        fillAnHour(list);
        list.sortByColumn(spotorder::Time); // oldest first
        QScrollBar *bar = list.view()->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        arrive(list, 3);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(callAt(list, list.model().rowCount() - 1), QStringLiteral("N2"));
        QCOMPARE(list.newSpotCount(), 0);
        bar->setValue(0);
        arrive(list, 2, "P");
        QCOMPARE(bar->value(), 0);
        QCOMPARE(list.newSpotCount(), 2);
    }

    // Spots of a listing fill the list but are not news.
    void listedSpotsAreNotCounted()
    {
        ListWindow list;
        fillAnHour(list);
        list.view()->verticalScrollBar()->setValue(100);
        SpotRecord old = spot("OLD1", "14025", 30, 0);
        QVERIFY(list.addListed(old));
        QVERIFY(!list.addListed(old));
        arrive(list, 1);
        QCOMPARE(list.model().rowCount(), 62);
        QCOMPARE(list.newSpotCount(), 1);
    }

    void stationColumns()
    {
        ListWindow list;
        list.addSpot(spot("VK2IO", "14025.0", 10), placeIn(australia, 72, 14868, Need::NewCountry));
        list.addSpot(spot("DL6FBL", "21025.0", 11), placeIn(germany, 99, 610, Need::NewBand));
        list.addSpot(spot("JA1BRK", "14074.0", 12), placeIn(japan, 33, 9511, Need::NewMode));
        SpotPlace worked = placeIn(germany, 99, 610, Need::Worked);
        list.addSpot(spot("DL1XYZ", "14025.0", 13), worked);
        list.addSpot(spot("XX1XX", "14025.0", 14)); // nothing known
        list.showNewSpots();                        // sorted by call
        const QStringList headings{"Country", "Cont", "CQ", "Bearing", "km", "Need"};
        const QList<int> widths{150, 40, 35, 60, 60, 65};
        for (int c = 5; c < 11; ++c) {
            QCOMPARE(list.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                     headings[c - 5]);
            QCOMPARE(list.view()->header()->sectionSize(c), widths[c - 5]);
        }
        QCOMPARE(column(list, 0), (QStringList{"DL1XYZ", "DL6FBL", "JA1BRK", "VK2IO", "XX1XX"}));
        QCOMPARE(column(list, 5), (QStringList{"Fed. Rep. of Germany", "Fed. Rep. of Germany",
                                               "Japan", "Australia", ""}));
        QCOMPARE(column(list, 6), (QStringList{"EU", "EU", "AS", "OC", ""}));
        QCOMPARE(column(list, 7), (QStringList{"14", "14", "25", "30", ""}));
        QCOMPARE(column(list, 8),
                 (QStringList{"99\u00B0", "99\u00B0", "33\u00B0", "72\u00B0", ""}));
        QCOMPARE(column(list, 9), (QStringList{"610", "610", "9511", "14868", ""}));
        QCOMPARE(column(list, 10), (QStringList{"", "Band", "Mode", "Country", ""}));
        // Needed spots carry a colour of their need; the others none. These spots are young, so
        // nothing has faded yet.
        list.clock().t = utcSeconds(2026, 12, 6, 15, 10, 0);
        list.refreshAges();
        const auto background = [&list](int row) {
            return list.model().index(row, 0).data(Qt::BackgroundRole).value<QColor>();
        };
        QVERIFY(!background(0).isValid());
        QCOMPARE(background(1), DxListModel::needColour(Need::NewBand));
        QCOMPARE(background(2), DxListModel::needColour(Need::NewMode));
        QCOMPARE(background(3), DxListModel::needColour(Need::NewCountry));
        QVERIFY(!background(4).isValid());
        QVERIFY(background(1) != background(2) && background(2) != background(3));
        QCOMPARE(list.model().index(3, 9).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::black));
    }

    void stationColumnsSort_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("country, unknown last")
            << 5 << QStringList{"VK2IO", "DL6FBL", "JA1BRK", "XX1XX"};
        QTest::newRow("continent") << 6 << QStringList{"JA1BRK", "DL6FBL", "VK2IO", "XX1XX"};
        QTest::newRow("CQ zone") << 7 << QStringList{"DL6FBL", "JA1BRK", "VK2IO", "XX1XX"};
        QTest::newRow("bearing") << 8 << QStringList{"JA1BRK", "VK2IO", "DL6FBL", "XX1XX"};
        QTest::newRow("distance") << 9 << QStringList{"DL6FBL", "JA1BRK", "VK2IO", "XX1XX"};
        QTest::newRow("need: most needed first")
            << 10 << QStringList{"VK2IO", "JA1BRK", "DL6FBL", "XX1XX"};
    }
    void stationColumnsSort()
    {
        QFETCH(int, clicked);
        QFETCH(QStringList, calls);
        ListWindow list;
        list.addSpot(spot("VK2IO", "14025.0", 10), placeIn(australia, 72, 14868, Need::NewCountry));
        list.addSpot(spot("DL6FBL", "21025.0", 11), placeIn(germany, 99, 610, Need::Worked));
        list.addSpot(spot("JA1BRK", "14074.0", 12), placeIn(japan, 33, 9511, Need::NewMode));
        list.addSpot(spot("XX1XX", "14025.0", 14));
        emit list.view()->header()->sectionClicked(clicked);
        QCOMPARE(column(list, 0), calls);
        QCOMPARE(list.model().sortKey(), clicked);
        emit list.view()->header()->sectionClicked(clicked);
        std::reverse(calls.begin(), calls.end());
        QCOMPARE(column(list, 0), calls);
    }

    void placesChangedKeepsTheOrderTrue()
    {
        // A new log changes the needs: the rows sorted by need are put in order again.
        ListWindow list;
        list.addSpot(spot("VK2IO", "14025.0", 10), placeIn(australia, 72, 14868, Need::Worked));
        list.addSpot(spot("JA1BRK", "14074.0", 12), placeIn(japan, 33, 9511, Need::NewMode));
        list.sortByColumn(spotorder::NeedColumn);
        QCOMPARE(column(list, 0), (QStringList{"JA1BRK", "VK2IO"}));
        list.setPlace(0, placeIn(australia, 72, 14868, Need::NewCountry));
        list.placesChanged();
        QCOMPARE(column(list, 0), (QStringList{"VK2IO", "JA1BRK"}));
        QCOMPARE(column(list, 10), (QStringList{"Country", "Mode"}));
    }

    void ageTexts_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("just now") << qint64(0) << "0m";
        QTest::newRow("ahead of the clock") << qint64(-300) << "0m";
        QTest::newRow("59 seconds") << qint64(59) << "0m";
        QTest::newRow("a minute") << qint64(60) << "1m";
        QTest::newRow("59 minutes 59") << qint64(59 * 60 + 59) << "59m";
        QTest::newRow("an hour") << qint64(3600) << "1h00m";
        QTest::newRow("65 minutes") << qint64(65 * 60) << "1h05m";
        QTest::newRow("a day and a bit") << qint64(25 * 3600 + 10 * 60) << "25h10m";
    }
    void ageTexts()
    {
        QFETCH(qint64, seconds);
        QTEST(DxListModel::ageText(seconds), "text");
    }

    // On the clock's word: the ages count up, rows fade over 30 minutes, and at 60 they leave the
    // list, not the store; the window says how many are shown and stored.
    void agesFadeAndExpire()
    {
        ListWindow list;
        list.addSpot(spot("OLD1", "7000", 0, 30));  // 15:00:30
        list.addSpot(spot("MID1", "7000", 20, 30)); // 15:20:30
        list.addSpot(spot("NEW1", "7000", 40, 30)); // 15:40:30
        list.clock().t = utcSeconds(2026, 12, 6, 15, 41, 0);
        list.refreshAges();
        list.sortBy(spotorder::Time, false);
        QCOMPARE(column(list, spotorder::Age), (QStringList{"0m", "20m", "40m"}));
        const auto ink = [&list](int row) {
            return list.model().index(row, 0).data(Qt::ForegroundRole).value<QColor>();
        };
        const QColor text = list.view()->palette().color(QPalette::Text);
        const QColor base = list.view()->palette().color(QPalette::Base);
        const auto distance = [&](const QColor &c) {
            return std::abs(c.red() - base.red()) + std::abs(c.green() - base.green()) +
                   std::abs(c.blue() - base.blue());
        };
        QCOMPARE(ink(0), text);
        QVERIFY(distance(ink(1)) < distance(ink(0)));
        QVERIFY(distance(ink(2)) < distance(ink(1)));
        QVERIFY(distance(ink(2)) > 0); // faded, still readable

        list.clock().t = utcSeconds(2026, 12, 6, 16, 0, 29);
        list.refreshAges();
        QCOMPARE(column(list, 0), (QStringList{"NEW1", "MID1", "OLD1"}));
        QCOMPARE(column(list, spotorder::Age), (QStringList{"19m", "39m", "59m"}));
        QCOMPARE(ink(1), ink(2)); // fully faded after 30 minutes
        list.clock().t = utcSeconds(2026, 12, 6, 16, 0, 30);
        list.refreshAges();
        QCOMPARE(column(list, 0), (QStringList{"NEW1", "MID1"}));
        QCOMPARE(list.store().count(), 3);
        QCOMPARE(list.countLabel()->text(), QStringLiteral("2 shown, 3 stored"));
        // The store's repeat rule still knows the spot that left the view.
        QVERIFY(!list.addSpot(spot("OLD1", "7000", 0, 30)));

        // The limits are settings: 0 keeps every row, however old.
        list.setAgeLimits(0, 0);
        QCOMPARE(column(list, 0), (QStringList{"NEW1", "MID1", "OLD1"}));
        QCOMPARE(ink(2), text);
        list.setAgeLimits(10, 30);
        QCOMPARE(column(list, 0), QStringList{"NEW1"});
        QCOMPARE(list.countLabel()->text(), QStringLiteral("1 shown, 3 stored"));
        QVERIFY(list.model()
                    .headerData(spotorder::Age, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("after 10 minutes")));
    }

    // The ages keep current on their own timer.
    void agesKeepCurrent()
    {
        ListWindow list;
        list.addSpot(spot("NEW1", "7000", 59, 30));
        list.clock().t = utcSeconds(2026, 12, 6, 15, 59, 30);
        list.showNewSpots();
        QCOMPARE(column(list, spotorder::Age), QStringList{"0m"});
        list.clock().t += 125;
        QTRY_COMPARE_WITH_TIMEOUT(column(list, spotorder::Age), QStringList{"2m"},
                                  DxListWindow::AgeMilliseconds * 3);
    }

    // The pop-up menu offers the spot actions it was given, in order, and acts on the spot under
    // the pointer: that spot is selected before the menu shows, so the actions' owner can enable
    // them for it, and it stays the menu's spot however the rows move.
    void popUpMenuOffersTheSpotActions()
    {
        ListWindow list;
        list.addSpot(spot("M1M", "7000", 10));
        list.addSpot(spot("Z1Z", "7000", 11));
        list.resize(680, 300);
        list.show();
        list.showNewSpots();
        QAction rotate(QStringLiteral("rotate")), tune(QStringLiteral("tune")),
            need(QStringLiteral("need"));
        list.setSpotActions({&rotate, &tune, &need}, &tune);
        QCOMPARE(list.contextMenu()->actions(), (QList<QAction *>{&rotate, &tune, &need}));
        QCOMPARE(list.selectedSlot(), -1);
        QCOMPARE(list.commandTarget().serial, quint64(0));
        QSignalSpy selection(&list, &DxListWindow::selectionChanged);
        QList<int> slotWhenShown;
        connect(list.contextMenu(), &QMenu::aboutToShow, this,
                [&] { slotWhenShown << list.selectedSlot(); });
        const QRect second = list.view()->visualRect(list.model().index(1, 0));
        emit list.view()->customContextMenuRequested(second.center());
        QCOMPARE(slotWhenShown, QList<int>{1}); // Z1Z, the second row
        QVERIFY(selection.count() > 0);
        QVERIFY(list.contextMenu()->isVisible());
        list.addSpot(spot("A1A", "7000", 12)); // takes the first row
        list.showNewSpots();
        QCOMPARE(list.commandTarget().dxCall, QByteArray("Z1Z"));
        list.contextMenu()->close();
        QCoreApplication::processEvents();
        QCOMPARE(list.commandTarget().dxCall, QByteArray("Z1Z")); // now as the selection
        list.view()->clearSelection();
        QCOMPARE(list.commandTarget().serial, quint64(0));
        // Given again, the menu holds the new actions only.
        list.setSpotActions({&need}, nullptr);
        QCOMPARE(list.contextMenu()->actions(), QList<QAction *>{&need});
    }

    // A double-click and Enter trigger the tuning action for the spot the operator chose, even
    // when the rows moved between the click and the double-click; a spot that has left the list
    // meanwhile is told, not tuned.
    void doubleClickAndEnterTuneTheChosenSpot()
    {
        ListWindow list;
        list.addSpot(spot("M1M", "7000", 10));
        list.addSpot(spot("Z1Z", "7000", 11));
        list.resize(680, 300);
        list.show();
        list.showNewSpots();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QAction rotate, tune;
        list.setSpotActions({&rotate, &tune}, &tune);
        QList<QByteArray> tuned;
        connect(&tune, &QAction::triggered, this, [&] { tuned << list.commandTarget().dxCall; });
        QSignalSpy rotated(&rotate, &QAction::triggered);
        QSignalSpy left(&list, &DxListWindow::spotLeft);

        const QPoint first = list.view()->visualRect(list.model().index(0, 1)).center();
        QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, first); // M1M
        QCOMPARE(list.selectedSlot(), 0);
        // A spot that sorts before M1M arrives between the click and the double-click.
        list.addSpot(spot("A1A", "7000", 12));
        list.showNewSpots();
        QCOMPARE(callAt(list, 0), QStringLiteral("A1A"));
        QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(tuned, QList<QByteArray>{"M1M"});
        QCOMPARE(rotated.size(), 0);

        // Enter on the selected row.
        QTest::keyClick(list.view(), Qt::Key_Return);
        QCOMPARE(tuned, (QList<QByteArray>{"M1M", "M1M"}));
        QCOMPARE(list.commandTarget().dxCall, QByteArray("M1M"));

        // Clicked, then the ring lets it go before the second click.
        QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, first); // A1A
        for (int i = 0; i < SpotStore::Capacity; ++i)
            list.addSpot(spot(numbered(i), "7000", 30));
        QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(tuned.size(), 2);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().first().toByteArray(), QByteArray("A1A"));
    }

    // The selected spot leaves the ring: no row is selected then (not its neighbour, which the
    // operator never chose), and the desk hears of it.
    void selectionOfASpotThatLeavesTheRingIsDropped()
    {
        ListWindow list;
        list.resize(680, 300);
        list.show();
        list.addSpot(spot("C000", "7000", 1));
        list.addSpot(spot("KEEP", "7000", 1));
        list.showNewSpots();
        list.view()->setCurrentIndex(list.model().index(0, 0));
        QCOMPARE(list.selectedSlot(), 0);
        QAction tune;
        list.setSpotActions({&tune}, &tune);
        QSignalSpy tuned(&tune, &QAction::triggered);
        QSignalSpy left(&list, &DxListWindow::spotLeft);
        QSignalSpy selection(&list, &DxListWindow::selectionChanged);
        for (int i = 2; i < 500; ++i)
            list.addSpot(spot(numbered(i), "7000", 1));
        // The gathered spots have not been shown yet: the selected row's spot has left the store,
        // and its slot holds C499 by now, which is not the spot the operator chose.
        QCOMPARE(fieldText(list.store().at(0).dxCall), "C499");
        QCOMPARE(list.selectedSlot(), -1);
        // A command now names the spot that has gone, and Enter tunes nothing but says so.
        QCOMPARE(list.commandTarget().dxCall, QByteArray("C000"));
        QTest::keyClick(list.view(), Qt::Key_Return);
        QCOMPARE(tuned.size(), 0);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().first().toByteArray(), QByteArray("C000"));
        list.showNewSpots();
        QCOMPARE(list.selectedSlot(), -1);
        QVERIFY(!list.view()->selectionModel()->hasSelection());
        QVERIFY(column(list, 0).contains(QStringLiteral("KEEP")));
        QCOMPARE(list.model().rowCount(), 499);
        QVERIFY(!column(list, 0).contains(QStringLiteral("C000")));
        QVERIFY(selection.count() > 0); // the desk hears of it and greys the spot commands
        // The rows on screen held still as far as the list's end allows (KEEP, the last row, is
        // still in sight): the arrivals above it count.
        const int keep = int(column(list, 0).indexOf(QStringLiteral("KEEP")));
        QVERIFY(list.view()->viewport()->rect().intersects(
            list.view()->visualRect(list.model().index(keep, 0))));
        QVERIFY(firstShownRow(list) > 0);
        QCOMPARE(list.newSpotCount(), 498);
    }

    // The heading's pop-up menu hides and shows columns; the last one shown cannot go.
    void headingMenuHidesColumns()
    {
        ListWindow list;
        list.resize(680, 300);
        list.show();
        QHeaderView *header = list.view()->header();
        emit header->customContextMenuRequested(QPoint(5, 5));
        QMenu *menu = list.headingMenu();
        QCOMPARE(menu->actions().size(), spotorder::ColumnCount);
        QCOMPARE(menu->actions().at(4)->text(), QStringLiteral("Age"));
        header->resizeSection(spotorder::Info, 222);
        menu->actions().at(spotorder::Info)->trigger();
        QVERIFY(header->isSectionHidden(spotorder::Info));
        menu->close();
        for (int c = 0; c < spotorder::ColumnCount; ++c) {
            if (c != spotorder::Frequency)
                header->setSectionHidden(c, true);
        }
        emit header->customContextMenuRequested(QPoint(5, 5));
        for (QAction *item : menu->actions())
            QCOMPARE(item->isEnabled(), item->text() != QStringLiteral("Frequency"));
        menu->close();
        emit header->customContextMenuRequested(QPoint(5, 5));
        menu->actions().at(spotorder::Info)->trigger();
        QVERIFY(!header->isSectionHidden(spotorder::Info));
        QCOMPARE(header->sectionSize(spotorder::Info), 222);
        menu->close();
    }

    // Order, widths, hidden columns and the sort go to the settings file and come back.
    void layoutIsKeptInTheSettings()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        {
            ListWindow list;
            list.readSettings(settings); // no file: the built-in layout
            QCOMPARE(list.view()->header()->visualIndex(spotorder::Age), 4);
            QHeaderView *header = list.view()->header();
            header->moveSection(header->visualIndex(spotorder::Spotter), 0);
            header->resizeSection(spotorder::DxCall, 130);
            header->resizeSection(spotorder::Continent, 77);
            emit header->customContextMenuRequested(QPoint(5, 5));
            list.headingMenu()->actions().at(header->visualIndex(spotorder::Continent))->trigger();
            list.headingMenu()->close();
            list.sortByColumn(spotorder::Frequency);
            list.sortByColumn(spotorder::Frequency);
            list.writeSettings(settings);
        }
        QCOMPARE(settings.read(keys::DxListColumns),
                 QByteArray("AUTHOR:120,DXStation:130,Frequency:80,Info:180,GMT:180,Age:50,"
                            "Spotters:70,Skimmers:150,Country:150,-Cont:77,CQ:35,Bearing:60,km:60,"
                            "Need:65"));
        QCOMPARE(settings.read(keys::DxListSortColumn), QByteArray("Frequency"));
        QCOMPARE(settings.read(keys::DxListSortReversed), 1);

        ListWindow list;
        list.readSettings(settings);
        QHeaderView *header = list.view()->header();
        QCOMPARE(header->visualIndex(spotorder::Spotter), 0);
        QCOMPARE(header->sectionSize(spotorder::DxCall), 130);
        QVERIFY(header->isSectionHidden(spotorder::Continent));
        QCOMPARE(list.model().sortedColumn(), int(spotorder::Frequency));
        QVERIFY(list.model().reversed());
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Shown again, the hidden column has the width it had.
        emit header->customContextMenuRequested(QPoint(5, 5));
        list.headingMenu()->actions().at(header->visualIndex(spotorder::Continent))->trigger();
        list.headingMenu()->close();
        QCOMPARE(header->sectionSize(spotorder::Continent), 77);
    }

    void layoutText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("read");
        const QByteArray builtIn = "DXStation:100,Frequency:80,Info:180,GMT:180,Age:50,AUTHOR:120,"
                                   "Spotters:70,Skimmers:150,Country:150,Cont:40,CQ:35,Bearing:60,"
                                   "km:60,Need:65";
        QTest::newRow("empty: built in") << QByteArray() << builtIn;
        QTest::newRow("garbage: built in") << QByteArray(",,:x,\xff\x01,-") << builtIn;
        QTest::newRow("part named, the rest follows in order")
            << QByteArray(" gmt : 90 , -need:20,Age")
            << QByteArray("GMT:90,-Need:20,Age:50,DXStation:100,Frequency:80,Info:180,AUTHOR:120,"
                          "Spotters:70,Skimmers:150,Country:150,Cont:40,CQ:35,Bearing:60,km:60");
        QTest::newRow("repeats and bad widths pass over")
            << QByteArray("Info:0,Info:99,km:99999,Frequency:-5,Bogus:40")
            << QByteArray("Info:180,km:60,Frequency:80,DXStation:100,GMT:180,Age:50,AUTHOR:120,"
                          "Spotters:70,Skimmers:150,Country:150,Cont:40,CQ:35,Bearing:60,Need:65");
        QTest::newRow("all hidden: the first shows")
            << QByteArray("-DXStation,-Frequency,-Info,-GMT,-AUTHOR,-Country,-Cont,-CQ,-Bearing,"
                          "-km,-Need,-Age,-Spotters,-Skimmers")
            << QByteArray("DXStation:100,-Frequency:80,-Info:180,-GMT:180,-AUTHOR:120,"
                          "-Country:150,-Cont:40,-CQ:35,-Bearing:60,-km:60,-Need:65,-Age:50,"
                          "-Spotters:70,-Skimmers:150");
    }
    void layoutText()
    {
        QFETCH(QByteArray, text);
        QTEST(dxlistlayout::format(dxlistlayout::parse(text)), "read");
    }

    // The fading and leaving ages come from the settings file; a negative one is "never", as 0 is.
    void ageLimitsFromTheSettings_data()
    {
        QTest::addColumn<QByteArray>("fade");
        QTest::addColumn<QByteArray>("hide");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("fadeMinutes");
        const QStringList all{"NEW1", "MID1", "OLD1"};
        QTest::newRow("absent: 30 and 60") << QByteArray() << QByteArray() << all << 30;
        QTest::newRow("set") << QByteArray("10") << QByteArray("30") << QStringList{"NEW1"} << 10;
        QTest::newRow("negative: never")
            << QByteArray("-5") << QByteArray("-1") << (all + QStringList{"ANCIENT"}) << 0;
        QTest::newRow("not a number: 0, never")
            << QByteArray("soon") << QByteArray("x") << (all + QStringList{"ANCIENT"}) << 0;
        QTest::newRow("huge") << QByteArray("99999999999") << QByteArray("2147483647")
                              << (all + QStringList{"ANCIENT"}) << 2147483647;
    }
    void ageLimitsFromTheSettings()
    {
        QFETCH(QByteArray, fade);
        QFETCH(QByteArray, hide);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        if (!fade.isNull())
            settings.write(keys::DxListFadeMinutes, fade);
        if (!hide.isNull())
            settings.write(keys::DxListHideMinutes, hide);
        ListWindow list;
        list.addSpot(spot("OLD1", "7000", 0, 40));  // 58 minutes old
        list.addSpot(spot("MID1", "7000", 20, 30)); // 39
        list.addSpot(spot("NEW1", "7000", 40, 30)); // 19
        SpotRecord ancient = spot("ANCIENT", "7000", 0);
        ancient.time -= 3 * 86400; // three days
        list.addSpot(ancient);
        list.readSettings(settings);
        list.sortBy(spotorder::Time, false);
        QCOMPARE(column(list, 0), shown);
        QTEST(list.spots().fadeMinutes(), "fadeMinutes");
    }

    // A sort column the file does not know is the built-in one.
    void unknownSortColumn()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        settings.write(keys::DxListSortColumn, "Loudness");
        settings.write(keys::DxListSortReversed, "1");
        ListWindow list;
        list.readSettings(settings);
        QCOMPARE(list.model().sortedColumn(), int(spotorder::DxCall));
        QVERIFY(list.model().reversed());
    }

    // A spot that raised an alert has its call on the alerts' colour, the rest of its row on its
    // need's; worked but not confirmed has a colour and a word of its own; the strip names both.
    void alertAndConfirmationMarks()
    {
        ListWindow list;
        SpotPlace alerted = placeIn(japan, 33, 9511, Need::NewCountry);
        alerted.alerted = true;
        list.addSpot(spot("JA1BRK", "14074.0", 12), alerted);
        list.addSpot(spot("DL1XYZ", "14025.0", 13), placeIn(germany, 99, 610, Need::Unconfirmed));
        list.showNewSpots();                                 // sorted by call
        list.clock().t = utcSeconds(2026, 12, 6, 15, 12, 0); // young: nothing faded yet
        list.refreshAges();
        const auto background = [&list](int row, int column) {
            return list.model().index(row, column).data(Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(background(1, spotorder::DxCall), DxListModel::alertColour());
        QCOMPARE(background(1, spotorder::Frequency), DxListModel::needColour(Need::NewCountry));
        QCOMPARE(background(0, spotorder::DxCall), DxListModel::needColour(Need::Unconfirmed));
        QCOMPARE(column(list, spotorder::NeedColumn), (QStringList{"QSL", "Country"}));
        const QList<QColor> marks{
            DxListModel::needColour(Need::NewCountry), DxListModel::needColour(Need::NewBand),
            DxListModel::needColour(Need::NewMode), DxListModel::needColour(Need::Unconfirmed),
            DxListModel::alertColour()};
        for (int i = 0; i < marks.size(); ++i) {
            for (int j = i + 1; j < marks.size(); ++j)
                QVERIFY(marks[i] != marks[j]);
        }
        for (const auto &[name, colour] :
             QList<std::pair<QString, QColor>>{{"Not confirmed", marks[3]}, {"Alert", marks[4]}}) {
            const QLabel *mark = nullptr;
            for (const QLabel *label : list.findChildren<QLabel *>())
                mark = label->text() == name ? label : mark;
            QVERIFY2(mark, qPrintable(name));
            QCOMPARE(mark->palette().color(QPalette::Window), colour);
        }
        // A later spot of the alerted station within the quiet time raises nothing: merged into
        // the station's row, the row keeps its mark; a row of its own has none.
        list.addSpot(spot("JA1BRK", "14074.2", 14), placeIn(japan, 33, 9511, Need::NewCountry));
        list.showNewSpots();
        const int rows = list.model().rowCount();
        QCOMPARE(rows, merging.merges() ? 2 : 3);
        QCOMPARE(background(rows - 1, spotorder::DxCall), DxListModel::alertColour());
        if (!merging.merges())
            QCOMPARE(background(1, spotorder::DxCall), DxListModel::needColour(Need::NewCountry));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestDxList test;
    int failed = 0;
    for (const MergeWindows windows : {MergeWindows{0, 0}, MergeWindows{}}) {
        merging = windows;
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}
#include "tst_dxlistwindow.moc"
