#pragma once
// The spots of the store as rows, one per station (StationRows merges the spots of a call close in
// frequency and time; with merging off, one per spot), in the order the rows started, each named
// by the serial of its first spot (its key): the texts of the row's latest spot in the spot's five
// columns, the station's columns (country, continent, CQ zone, bearing, distance, need), the age,
// the spotters and skimmers of the row, its tooltip, the colour of needed spots and the fading of
// old ones. It changes by rows only: sync() removes the rows whose spots all left the store,
// changes the rows new spots joined and appends the new ones. DxListSortModel orders and filters
// the rows for the view; DxListWindow says when to sync and when the ages move on.
#include "spotfilter.h"
#include "spotorder.h"
#include "spotstore.h"
#include "stationrows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QLocale>

#include <iterator>

class DxListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The columns' built-in widths in pixels, in the order of spotorder::Column, which counts them.
    static constexpr int Widths[] = {100, 80, 180, 180, 120, 150, 40, 35, 60, 60, 65, 50, 70, 150};
    static_assert(std::size(Widths) == spotorder::ColumnCount);

    explicit DxListModel(const SpotStore &store, QObject *parent = nullptr);

    // Brings the rows in line with the store: the rows whose spots all left it go, the rows new
    // spots joined change, the new rows are appended in one block. `now` is the moment the ages
    // count to.
    void sync(qint64 now);
    // The windows that merge a station's spots into one row (0: a row per spot) and when a call
    // looks busted. New windows build the rows again (a reset).
    void setMergeWindows(MergeWindows windows);
    MergeWindows mergeWindows() const { return stations_.windows(); }
    void setBustRules(BustRules rules);
    // The ages count to a new moment: every row's age, fading and whether it is young enough to be
    // shown may change (one change of all rows).
    void setNow(qint64 now);
    qint64 now() const { return now_; }
    // The places of the stored spots changed (a new log, locator or country file).
    void placesChanged();

    // Rows fade over `fadeMinutes` of age and are too old to be shown at `hideMinutes`; 0: never.
    void setAgeLimits(int fadeMinutes, int hideMinutes);
    int fadeMinutes() const { return fadeMinutes_; }
    int hideMinutes() const { return hideMinutes_; }
    // The colours a fading row moves from (the text) towards (the background).
    void setFadeColours(const QColor &text, const QColor &base);

    // The key of a row: the serial of the spot that started it, which names it while it lives.
    quint64 keyAt(int row) const { return order_[std::size_t(row)].key; }
    // The row with this key, or -1 when it has gone.
    int rowOfKey(quint64 key) const;
    // The serial of a row's latest spot: the one its cells show and the commands act on.
    quint64 serialAt(int row) const { return stationAt(row).latest; }
    // The row holding the spot with this serial, or -1 when it has none.
    int rowOfSpot(quint64 serial) const;
    // The serial the next new spot will carry: spots from here on are newer than any shown now.
    quint64 endSerial() const { return seenEnd_; }
    // The store slot of a row's latest spot; -1 when it has left the store since the last sync.
    int slotAt(int row) const { return store_.slotOfSerial(serialAt(row)); }
    const StationRow &stationAt(int row) const
    {
        return stations_.rows()[std::size_t(order_[std::size_t(row)].station)];
    }
    // The call a row's station probably is when its own looks busted; empty otherwise.
    QByteArray likelyCall(int row) const;
    // The row's tooltip: every spotter with the time and comment of its latest spot.
    QString tooltip(int row) const;
    // Whether a row is young enough to be shown.
    bool youngEnough(int row) const;
    // Whether a row passes the operator's filter, judged by its latest spot (a row hides as a
    // skimmer spot only when every spotter of it is a skimmer); false when it has left the store.
    bool passes(int row, const SpotFilter &filter) const;
    // Compares two rows by a sort key: their latest spots (see spotorder), or the spotters (the
    // most first) and the skimmers' best signal (the strongest first); a row whose spot has left
    // the store compares equal.
    int compareRows(int a, int b, int sortKey) const;

    // How a cell is coloured: its text and its mark (the need, or an alert on the call), both faded
    // with age; no mark: the view's own background. Both invalid when the row's spot has left the
    // store.
    struct CellColours {
        QColor ink;
        QColor mark;
    };
    CellColours colours(int row, int column) const;
    // The text of a cell; empty when the row's spot has left the store.
    QString text(int row, int column) const;
    // Where a column's texts stand: numbers to the right, words to the left.
    static Qt::Alignment alignment(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The "GMT" cell of a spot time (seconds since the epoch): UTC date, ">" and time in the
    // locale's words ("Sun,Dec 06 26>15:58").
    static QString gmtText(qint64 time, const QLocale &locale);
    // The "Age" cell: whole minutes, "0m" to "59m", then hours and minutes ("1h05m"). A spot time
    // ahead of the clock is "0m".
    static QString ageText(qint64 seconds);
    // The row colour of a spot the log needs; invalid for the others.
    static QColor needColour(Need need);
    // The "Skimmers" cell: how many skimmers, and the best reading ("3: CW 24 dB 28 WPM").
    static QString skimmersText(const StationRow &row);
    // The DX call's cell of a station one of whose spots raised an alert.
    static QColor alertColour();
    // Whether one of the spots of a row's station raised an alert.
    bool alerted(int row) const;

private:
    QString cellText(const SpotRecord &spot, int column) const;
    QString placeText(const SpotPlace &place, int column) const;
    // How far a spot has faded, 0 (new) to 1 (fully faded).
    double fade(const SpotRecord &spot) const;
    qint64 ageMinutes(const SpotRecord &spot) const;

    // Takes the spots the rows have not seen; answers the rows that started and the ones joined.
    void takeNewSpots(std::vector<int> *started, std::vector<int> *joined);
    // Tells of the changed cells of these station rows, one row at a time.
    void changed(std::vector<int> stations, int firstColumn, int lastColumn);

    struct Shown {
        quint64 key;
        int station; // index into stations_.rows()
    };
    const SpotStore &store_;
    StationRows stations_;
    BustRules bust_;
    std::vector<Shown> order_; // the rows, by key
    quint64 seenEnd_ = 1;      // the serial after the last spot taken in
    // The busted hint of each station row, worked out when asked and good until the rows change.
    mutable std::vector<std::pair<quint64, QByteArray>> likely_;
    quint64 generation_ = 1;
    qint64 now_ = 0;
    int fadeMinutes_ = 30;
    int hideMinutes_ = 60;
    QColor text_ = Qt::black;
    QColor base_ = Qt::white;
    // The "GMT" text of the minute asked last.
    mutable qint64 gmtMinute_ = 0;
    mutable QString gmtText_;
};
