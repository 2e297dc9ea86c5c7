#pragma once
// The spots of the store as rows, one per spot in the order they arrived, each row named by its
// spot's serial: the texts, alignments and headings of the spot's five columns, the station's
// columns (country, continent, CQ zone, bearing, distance, need) and the age, the colour of needed
// spots and the fading of old ones. It changes by rows only: sync() removes the rows of spots that
// left the store and appends the new ones. DxListSortModel orders and filters the rows for the
// view; DxListWindow says when to sync and when the ages move on.
#include "spotfilter.h"
#include "spotorder.h"
#include "spotstore.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QLocale>

#include <iterator>

class DxListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The columns' built-in widths in pixels, in the order of spotorder::Column, which counts them.
    static constexpr int Widths[] = {100, 80, 180, 180, 120, 150, 40, 35, 60, 60, 65, 50};
    static_assert(std::size(Widths) == spotorder::ColumnCount);

    explicit DxListModel(const SpotStore &store, QObject *parent = nullptr);

    // Brings the rows in line with the store: the rows of spots that left it go, the new spots'
    // rows are appended, in one block each. `now` is the moment the ages count to.
    void sync(qint64 now);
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

    quint64 serialAt(int row) const { return first_ + quint64(row); }
    // The row of the spot with this serial, or -1 when it has none.
    int rowOfSerial(quint64 serial) const;
    // The serial the next new row will carry: rows from here on are newer than any shown now.
    quint64 endSerial() const { return first_ + quint64(rows_); }
    // The store slot of a row's spot; -1 when the spot has left the store since the last sync.
    int slotAt(int row) const { return store_.slotOfSerial(serialAt(row)); }
    // Whether a row is young enough to be shown.
    bool youngEnough(int row) const;
    // Whether a row's spot passes the operator's filter; false when it has left the store.
    bool passes(int row, const SpotFilter &filter) const;
    // Compares the spots of two rows by a sort key (see spotorder); a row whose spot has left the
    // store compares equal.
    int compareRows(int a, int b, int sortKey) const;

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
    // The DX call's cell of a spot that raised an alert.
    static QColor alertColour();

private:
    QString cellText(const SpotRecord &spot, int column) const;
    QString placeText(const SpotPlace &place, int column) const;
    // How far a spot has faded, 0 (new) to 1 (fully faded).
    double fade(const SpotRecord &spot) const;
    qint64 ageMinutes(const SpotRecord &spot) const;

    const SpotStore &store_;
    quint64 first_ = 1; // the serial of row 0
    int rows_ = 0;
    qint64 now_ = 0;
    int fadeMinutes_ = 30;
    int hideMinutes_ = 60;
    QColor text_ = Qt::black;
    QColor base_ = Qt::white;
};
